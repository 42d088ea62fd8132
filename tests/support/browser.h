#pragma once
// A page this program writes, as a user's browser shows it: headless Chromium reads it, and its
// screen and print are saved under <build>/screenshots for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/testkit.h"

namespace suirei::testkit {

// Headless Chromium loads the page as a user's browser would; what it logs from the page itself
// (console messages, resources it could not load) would be the page's fault.
inline std::string BrowserDom(const std::filesystem::path& page, const std::filesystem::path& log) {
  const std::string url = ShellQuoted("file://" + page.string());
  const auto dom = RunCommand(
      "chromium --headless --no-sandbox --disable-gpu --enable-logging=stderr --v=0 "
      "--dump-dom " +
      url + " 2>" + ShellQuoted(log.string()));
  EXPECT_EQ(dom.exitCode, 0) << ReadFileBytes(log);
  return dom.output;
}

// The top of the page as the screen shows it, and every page as it prints, for a person to
// look at.
inline void SavePageScreenshots(const std::filesystem::path& page, const std::string& name) {
  const std::filesystem::path folder = SUIREI_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  const std::string url = ShellQuoted("file://" + page.string());
  const std::string png = ShellQuoted((folder / (name + ".png")).string());
  const std::string pdf = ShellQuoted((folder / (name + ".pdf")).string());
  const char* quiet = " >/dev/null 2>&1";
  // The pages of an earlier run go first: their number (and so the width of the page numbers
  // in the names) may have been another.
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().rfind(name + "-page-", 0) == 0) std::filesystem::remove(entry.path());
  EXPECT_EQ(RunCommand("chromium --headless --no-sandbox --disable-gpu "
                                "--hide-scrollbars --window-size=1280,1600 --screenshot=" +
                                png + " " + url + quiet)
                .exitCode,
            0);
  EXPECT_EQ(RunCommand("chromium --headless --no-sandbox --disable-gpu "
                                "--no-pdf-header-footer --print-to-pdf=" +
                                pdf + " " + url + quiet)
                .exitCode,
            0);
  EXPECT_EQ(RunCommand("pdftoppm -r 80 -png " + pdf + " " +
                                ShellQuoted((folder / (name + "-page")).string()))
                .exitCode,
            0);
}

}  // namespace suirei::testkit
