#pragma once
// The one error of a data-set description: something the builder refuses, with the place in the
// description that holds it ("data_sets[0].entries.rows[17].credit: unknown account \"4119\"").

#include <stdexcept>
#include <string>

namespace suirei::zaimudb {

class DescriptionError : public std::runtime_error {
 public:
  DescriptionError(const std::string& place, const std::string& problem)
      : std::runtime_error(place.empty() ? problem : place + ": " + problem), place_(place) {}

  const std::string& Place() const { return place_; }

 private:
  std::string place_;
};

}  // namespace suirei::zaimudb
