/*
 * Checks the rules for DOS names without building a machine: which names a wildcard pattern
 * matches, which host names already are 8.3 names or could be created, and which aliases the
 * others get. The aliases depend on the whole list of names, so they are checked list against
 * list, position by position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/dos_names.hpp"

namespace {

namespace names = machine::dos_names;

TEST(DosNames, WildcardMatching) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // pattern, DOS name, matches
  constexpr Case cases[] = {
      {"*.*", "README.TXT", true},   {"*.*", "MAKEFILE", true},   {"*.*", ".", true},
      {"*.*", "..", true},           {"*.", "MAKEFILE", true},    {"*.", "README.TXT", false},
      {"*", "MAKEFILE", true},       {"*", "README.TXT", false},  {"ABC", "ABC", true},
      {"ABC", "ABC.C", false},       {"A?", "A", true},           {"A?", "AB", true},
      {"A?", "ABC", false},          {"????.TXT", "AB.TXT", true}, {"????.TXT", "ABCDE.TXT", false},
      {"*X.TXT", "README.TXT", true}, {"FIL*NAM.*", "FILEXYZ.C", true},
      {"*.C", "MAIN.C", true},       {"*.C", "MAIN.CPP", false},  {"?.*", "..", false},
      {"..", "..", true},            {".", "..", false},          {"MAIN.?", "MAIN", true},
      {"LONGFILENAME.TXT", "LONGFILE.TXT", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(names::matches(names::pack_pattern(c.pattern), names::pack_name(c.name)), c.match)
        << c.pattern << " vs " << c.name;
}

TEST(DosNames, ShortAndCreatableNames) {
  struct Case {
    const char* name;
    bool valid_short;
    bool creatable;
  };
  // host name, valid 8.3 name, may be created (upper-cased); the names DOS kept for its
  // devices are ordinary names
  constexpr Case cases[] = {
      {"README.md", true, true},      {"main.c", true, true},       {"MAKEFILE", true, true},
      {"verylongname.txt", false, true}, {"a.b.c", false, true},    {"file.html", false, true},
      {"my file", false, true},       {"a+b", false, true},         {".bashrc", false, true},
      {"x.", false, true},            {"con.txt", true, true},      {"NUL", true, true},
      {"Com1", true, true},           {"console", true, true},      {"caf\xc3\xa9", false, true},
      {"$~!#.{}", true, true},        {"a:b", false, false},        {"..", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(names::is_valid_short_name(c.name), c.valid_short) << c.name;
    // Upper-cased first, since this check is made on names in the form DOS programs use.
    EXPECT_EQ(names::is_creatable_name(names::upper(c.name)), c.creatable) << c.name;
  }
}

TEST(DosNames, AliasesAreUniqueAndStable) {
  std::vector<std::string> host = {".bashrc",          "A.C",        "a.c",
                                   "my file.text",     "verylongname.html", "verylongname.txt",
                                   "verylongnamf.txt", "veryl~1.txt", "VERYLO~1.TXT"};
  // VERYLO~1.TXT is itself a host name, so it keeps its spelling although it comes last, and the
  // long .txt names start at ~2. The .html name can still have ~1, because its extension differs.
  std::vector<std::string> expected = {"BASHRC~1", "A.C",          "A~1.C",
                                       "MYFILE~1.TEX", "VERYLO~1.HTM", "VERYLO~2.TXT",
                                       "VERYLO~3.TXT", "VERYL~1.TXT", "VERYLO~1.TXT"};
  EXPECT_EQ(names::assign_dos_names(host), expected);
  EXPECT_EQ(names::assign_dos_names(host), expected);

  std::vector<std::string> many;
  for (int i = 0; i < 12; ++i) many.push_back("documentation" + std::to_string(i) + ".txt");
  std::vector<std::string> aliases = names::assign_dos_names(many);
  EXPECT_EQ(aliases[0], "DOCUME~1.TXT");
  // The tenth name needs two digits, so the base drops from six letters to five to stay within
  // eight characters.
  EXPECT_EQ(aliases[9], "DOCUM~10.TXT");
  for (const std::string& alias : aliases) EXPECT_TRUE(names::is_valid_short_name(alias)) << alias;
}

}  // namespace
