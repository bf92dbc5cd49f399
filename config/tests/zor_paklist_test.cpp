/*
 * Checks how the text of a pak list is turned into its settings. A table pairs whole list texts
 * with the expected fields, from a complete list to damaged ones. The sections are looked for in
 * one fixed order, going forward through the text, so a header that is missing or out of place
 * leaves the fields after it at their empty defaults.
 */
#include "config/zor_paklist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

TEST(PakList, SectionsAndRules) {
    // Stray lines before and between sections are skipped. The directory is brought to the normal
    // path form, while "shadow dir " keeps its trailing space, and "  12abc" is read as the number
    // 12.
    const std::string full =
        "head text\r\n[PakDir]\r\nPaks\\Main\\\r\n[PakUpdateNamePerfix]\r\nupd\r\n"
        "between\r\n[AutoDownload]\r\nshadow dir \r\n[AutoDownloadDir]\r\nhttp://src\r\n"
        "[Paks]\r\nbase.zpk\r\nsecond name.zpk\r\n\r\n[Local]\r\n  "
        "12abc\r\n[OnlyInPak]\r\nscripts/\r\nsettings/x\r\n";
    // An empty line ends the archive names; without one, "[Local]" and the lines after it are
    // taken as archives. With [Paks] placed too early, the search for [AutoDownload] has already
    // gone past it, so no archives are found and localFirst stays 0 although the text says 1. If
    // [AutoDownload] is missing altogether, the search uses up the text and even the download
    // source stays empty.
    struct Case {
        const char* what;
        std::string text;
        std::string dir;
        SPAK_LIST_FILE_INFO want;
    } cases[] = {
        {"every section",
         full,
         ".",
         {"./paks/main",
          "upd",
          "shadow dir ",
          "http://src",
          {"base.zpk", "second name.zpk"},
          {"scripts/", "settings/x"},
          12}},
        {"list directory other than .",
         full,
         "sub",
         {"sub/./paks/main",
          "upd",
          "shadow dir ",
          "http://src",
          {"base.zpk", "second name.zpk"},
          {"scripts/", "settings/x"},
          12}},
        {"LF line ends and headers inside lines",
         "x[PakDir]x\npaks\n[PakUpdateNamePerfix]\np\n[AutoDownload]\n\n"
         "[AutoDownloadDir]\n\n--[Paks]--\na.zpk\n\n[Local]\nnone\n[OnlyInPak]\nq",
         ".",
         {"./paks", "p", "", "", {"a.zpk"}, {"q"}, 0}},
        {"no empty line after the archives",
         "[PakDir]\npaks\n[PakUpdateNamePerfix]\np\n[AutoDownload]\ns\n"
         "[AutoDownloadDir]\nd\n[Paks]\na.zpk\n[Local]\n1\n[OnlyInPak]\nq\n",
         ".",
         {"./paks", "p", "s", "d", {"a.zpk", "[Local]", "1", "[OnlyInPak]", "q"}, {}, 0}},
        {"sections out of order",
         "[PakDir]\npaks\n[PakUpdateNamePerfix]\np\n[Paks]\na.zpk\n\n[AutoDownload]\ns\n"
         "[AutoDownloadDir]\nd\n[Local]\n1\n",
         ".",
         {"./paks", "p", "s", "d", {}, {}, 0}},
        {"a missing section stops the reading",
         "[PakDir]\npaks\n[PakUpdateNamePerfix]\np\n[AutoDownloadDir]\nd\n"
         "[Paks]\na.zpk\n\n[Local]\n1\n",
         ".",
         {"./paks", "p", "", "", {}, {}, 0}},
        {"a header on the last line has no value",
         "[PakDir]\npaks\n[PakUpdateNamePerfix]",
         ".",
         {"./paks", "", "", "", {}, {}, 0}},
        {"an overlong line ends the reading",
         "[PakDir]\npaks\n[PakUpdateNamePerfix]\n" + std::string(600, 'p') + "\n",
         ".",
         {"./paks", "", "", "", {}, {}, 0}},
        {"empty", "", ".", {"", "", "", "", {}, {}, 0}},
    };
    for (const Case& c : cases) {
        // A fresh result for each case, so that no field can be left over from the one before.
        SPAK_LIST_FILE_INFO got;
        SPakParseListText(c.text, c.dir, got);
        EXPECT_EQ(got.pakDir, c.want.pakDir) << c.what;
        EXPECT_EQ(got.updateNamePrefix, c.want.updateNamePrefix) << c.what;
        EXPECT_EQ(got.shadowDir, c.want.shadowDir) << c.what;
        EXPECT_EQ(got.downloadSource, c.want.downloadSource) << c.what;
        EXPECT_EQ(got.paks, c.want.paks) << c.what;
        EXPECT_EQ(got.onlyInPak, c.want.onlyInPak) << c.what;
        EXPECT_EQ(got.localFirst, c.want.localFirst) << c.what;
    }
    // A list file that does not exist raises no error; the settings just stay empty.
    SPAK_LIST_FILE_INFO none;
    SPakParseListFile("/nonexistent/paklist.txt", none);
    EXPECT_TRUE(none.pakDir.empty() && none.paks.empty());
}

}  // namespace
