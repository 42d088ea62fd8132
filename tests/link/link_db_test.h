#pragma once
// The data set of the link tests (data/link.json), opened as after the data selection, with the
// working link settings file in a temporary folder of the test.
#include <set>
#include <string>

#include "calc_db_fixture.h"
#include "db/fb/statement.h"
#include "db/fb/transaction_scope.h"
#include "link/link_settings_file.h"
#include "text/cp932.h"

namespace suirei::link::testing {

class LinkDbTest : public acc::testing::CalcDbTest {
 protected:
  void SetUp() override {
    Open(acc::testing::TestDescription("link.json"));
    std::filesystem::create_directories(scratch_ / "temp");
  }

  std::filesystem::path WorkingFile() const { return WorkingFilePath(scratch_ / "temp"); }
  void WriteWorkingFile(const std::string& utf8) {
    testkit::WriteFileBytes(WorkingFile(), text::Utf8ToCp932(utf8));
  }
  std::string WorkingFileText() const {
    return text::Cp932ToUtf8(testkit::ReadFileBytes(WorkingFile()));
  }

  // The stored link settings text (blob XSTR7 of SISETUMST row " ").
  std::string LinkSettingsBlob() {
    std::string bytes;
    db::fb::TransactionScope scope(Dm().IBTransactionDAT);
    db::fb::Statement st(Dm().IBTransactionDAT, "SELECT XSTR7 FROM SISETUMST WHERE SCODE=' '");
    st.Execute();
    while (st.Fetch()) bytes = st.GetBlob("XSTR7");
    scope.Commit();
    return bytes;
  }

  // Every GAIKYOSYO_ITEM row as "FORMVER/ID/ITEMNO/KCODE/HCODE".
  std::multiset<std::string> ItemRows() {
    std::multiset<std::string> rows;
    db::fb::TransactionScope scope(Dm().IBTransactionDAT);
    db::fb::Statement st(Dm().IBTransactionDAT,
                         "SELECT FORMVER,ID,ITEMNO,KCODE,HCODE FROM GAIKYOSYO_ITEM");
    st.Execute();
    while (st.Fetch())
      rows.insert(std::to_string(st.GetInt("FORMVER")) + "/" + std::to_string(st.GetInt("ID")) +
                  "/" + st.GetString("ITEMNO") + "/" + st.GetString("KCODE") + "/" +
                  st.GetString("HCODE"));
    scope.Commit();
    return rows;
  }

  // Makes every insert of the account fail, as the foreign key or a lost connection would.
  void RefuseInsertsOf(const std::string& kcode) {
    Execute("CREATE EXCEPTION E_REFUSED 'refused'");
    Execute("CREATE TRIGGER T_REFUSE FOR GAIKYOSYO_ITEM BEFORE INSERT AS BEGIN "
            "IF (NEW.KCODE = '" + kcode + "') THEN EXCEPTION E_REFUSED; END");
  }
};

// The rows data/link.json stores.
inline const std::multiset<std::string> kStoredRows{
    "1/7/010/411/ ", "1/7/010/412/ ", "1/7/020/411/ ", "1/7/020/411/ ", "1/7/080/150/ ",
    "1/7/130/611/ ", "1/7/230/122/01", "1/7/250/129/ ", "1/17/010/411/ ", "1/17/010/412/ ",
    "1/17/060/611/ ", "1/17/070/241/ ", "1/17/080/122/02", "2/7/010/111/ "};

}  // namespace suirei::link::testing
