// Draws the progress animation shipped beside the program: a ring of eight dots in the
// product's green whose bright head runs round, as an endlessly looping GIF of 32 x 32 pixels.
// Built and run at build time, so the picture is this program's own and needs no image tools.
//
// Usage: make_progress_gif <output file>

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kSize = 32;
constexpr int kDots = 8;
constexpr int kFrames = kDots;
constexpr int kDelayHundredths = 10;
constexpr int kLevels = 64;  // palette entries: 0 transparent, 1..63 shades towards green
constexpr int kMinCodeSize = 6;
constexpr int kSubsamples = 4;  // per pixel side, for smooth edges

struct Rgb {
  int r, g, b;
};
constexpr Rgb kBackground{240, 240, 240};
constexpr Rgb kGreen{30, 122, 70};

using Frame = std::vector<std::uint8_t>;

// How bright each dot is in frame `f`: the head full, the tail fading.
double DotIntensity(int dot, int f) {
  const int age = ((f - dot) % kDots + kDots) % kDots;
  return 1.0 - 0.8 * age / (kDots - 1);
}

Frame DrawFrame(int f) {
  const double pi = std::acos(-1.0);
  const double ring = 11.0, radius = 3.4, centre = kSize / 2.0;
  Frame pixels(kSize * kSize, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      double sum = 0;
      for (int sy = 0; sy < kSubsamples; ++sy)
        for (int sx = 0; sx < kSubsamples; ++sx) {
          const double px = x + (sx + 0.5) / kSubsamples, py = y + (sy + 0.5) / kSubsamples;
          for (int d = 0; d < kDots; ++d) {
            const double a = 2 * pi * d / kDots - pi / 2;
            const double dx = px - (centre + ring * std::cos(a));
            const double dy = py - (centre + ring * std::sin(a));
            if (dx * dx + dy * dy <= radius * radius) sum += DotIntensity(d, f);
          }
        }
      const double value = sum / (kSubsamples * kSubsamples);
      pixels[y * kSize + x] = std::uint8_t(std::lround(value * (kLevels - 1)));
    }
  return pixels;
}

class Bytes {
 public:
  void Put(std::uint8_t b) { data_.push_back(b); }
  void Put16(int v) { Put(std::uint8_t(v & 0xFF)), Put(std::uint8_t(v >> 8)); }
  void Put(const std::string& s) { data_.insert(data_.end(), s.begin(), s.end()); }
  void Put(const std::vector<std::uint8_t>& v) { data_.insert(data_.end(), v.begin(), v.end()); }
  const std::vector<std::uint8_t>& Data() const { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};

// Codes packed least significant bit first, as GIF wants them.
class BitWriter {
 public:
  void Write(int code, int size) {
    acc_ |= std::uint32_t(code) << bits_;
    bits_ += size;
    while (bits_ >= 8) {
      out_.push_back(std::uint8_t(acc_ & 0xFF));
      acc_ >>= 8;
      bits_ -= 8;
    }
  }
  std::vector<std::uint8_t> Finish() {
    if (bits_ > 0) out_.push_back(std::uint8_t(acc_ & 0xFF));
    return std::move(out_);
  }

 private:
  std::uint32_t acc_ = 0;
  int bits_ = 0;
  std::vector<std::uint8_t> out_;
};

std::vector<std::uint8_t> Lzw(const Frame& pixels) {
  const int clear = 1 << kMinCodeSize, stop = clear + 1;
  std::map<std::pair<int, int>, int> table;
  int codeSize = kMinCodeSize + 1, last = stop;
  BitWriter out;
  out.Write(clear, codeSize);
  int current = pixels[0];
  for (size_t i = 1; i < pixels.size(); ++i) {
    const int next = pixels[i];
    if (auto found = table.find({current, next}); found != table.end()) {
      current = found->second;
      continue;
    }
    out.Write(current, codeSize);
    table[{current, next}] = ++last;
    if (last >= (1 << codeSize)) ++codeSize;
    if (last == 4095) {
      out.Write(clear, codeSize);
      table.clear();
      codeSize = kMinCodeSize + 1;
      last = stop;
    }
    current = next;
  }
  out.Write(current, codeSize);
  out.Write(stop, codeSize);
  return out.Finish();
}

void PutSubBlocks(Bytes& gif, const std::vector<std::uint8_t>& data) {
  for (size_t at = 0; at < data.size(); at += 255) {
    const size_t n = std::min<size_t>(255, data.size() - at);
    gif.Put(std::uint8_t(n));
    gif.Put(std::vector<std::uint8_t>(data.begin() + long(at), data.begin() + long(at + n)));
  }
  gif.Put(0);
}

void PutHeader(Bytes& gif) {
  gif.Put(std::string("GIF89a"));
  gif.Put16(kSize);
  gif.Put16(kSize);
  gif.Put(std::uint8_t(0x80 | (7 << 4) | (kMinCodeSize - 1)));  // global palette of 64
  gif.Put(0);
  gif.Put(0);
  for (int k = 0; k < kLevels; ++k) {
    const double t = double(k) / (kLevels - 1);
    gif.Put(std::uint8_t(std::lround(kBackground.r + t * (kGreen.r - kBackground.r))));
    gif.Put(std::uint8_t(std::lround(kBackground.g + t * (kGreen.g - kBackground.g))));
    gif.Put(std::uint8_t(std::lround(kBackground.b + t * (kGreen.b - kBackground.b))));
  }
  // Loop for ever.
  gif.Put(0x21), gif.Put(0xFF), gif.Put(11), gif.Put(std::string("NETSCAPE2.0"));
  gif.Put(3), gif.Put(1), gif.Put16(0), gif.Put(0);
}

void PutFrame(Bytes& gif, const Frame& pixels) {
  // Graphic control: restore to background, entry 0 transparent, the frame's delay.
  gif.Put(0x21), gif.Put(0xF9), gif.Put(4), gif.Put((2 << 2) | 1);
  gif.Put16(kDelayHundredths);
  gif.Put(0), gif.Put(0);
  gif.Put(0x2C);
  gif.Put16(0), gif.Put16(0), gif.Put16(kSize), gif.Put16(kSize);
  gif.Put(0);
  gif.Put(std::uint8_t(kMinCodeSize));
  PutSubBlocks(gif, Lzw(pixels));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_progress_gif <output file>\n";
    return 2;
  }
  Bytes gif;
  PutHeader(gif);
  for (int f = 0; f < kFrames; ++f) PutFrame(gif, DrawFrame(f));
  gif.Put(0x3B);
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(gif.Data().data()), std::streamsize(gif.Data().size()));
  if (!out) {
    std::cerr << "cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
