// The user's documentation against the program: the README's table of keys is the manual
// page's KEYS section, and it names every command of the help screen.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "screen/help.hpp"

namespace {

std::string source_file(const std::string& name) {
  const char* dir = std::getenv("MERIVEX_SOURCE_DIR");
  std::ifstream in(std::string(dir != nullptr ? dir : ".") + "/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text between the line `from` and the next line starting with `end_prefix`.
std::string section(const std::string& text, const std::string& from, const std::string& end_prefix) {
  const std::size_t start = text.find(from + "\n");
  if (start == std::string::npos) return {};
  const std::size_t body = start + from.size() + 1;
  const std::size_t end = text.find("\n" + end_prefix, body);
  return text.substr(body, end == std::string::npos ? std::string::npos : end - body);
}

std::string without(std::string text, const std::string& part) {
  for (std::size_t at; (at = text.find(part)) != std::string::npos;) text.erase(at, part.size());
  return text;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// README rows "| for | keys |", the markup of code spans dropped.
std::map<std::string, std::string> readme_keys() {
  std::map<std::string, std::string> rows;
  std::istringstream lines(section(source_file("README.md"), "### Keys for the first hour", "#"));
  for (std::string line; std::getline(lines, line);) {
    if (line.size() < 4 || line[0] != '|' || line.find("---") == 1 || line.find("| for |") == 0) continue;
    const std::size_t middle = line.find(" | ");
    rows[line.substr(2, middle - 2)] = without(line.substr(middle + 3, line.size() - middle - 5), "`");
  }
  return rows;
}

// Manual page items ".TP" / ".B label" / text, the text's lines joined and its escapes read.
std::map<std::string, std::string> manual_keys() {
  std::map<std::string, std::string> items;
  std::istringstream lines(section(source_file("man/merivex-pc.1"), ".SH KEYS", ".SH"));
  std::string label;
  bool label_next = false;  // the line after ".TP" is the label
  for (std::string line; std::getline(lines, line);) {
    if (line == ".TP" || line == ".PP") {
      label.clear();
      label_next = line == ".TP";
    } else if (label_next) {
      label = without(line, ".B ");
      label_next = false;
    } else if (!label.empty()) {
      items[label] += (items[label].empty() ? "" : " ") + line;
    }
  }
  for (auto& [name, text] : items) {
    text = replaced(replaced(text, "\\e", "\\"), "\\-", "-");
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  return items;
}

TEST(Documentation, TheManualPageHasTheReadmesKeys) {
  const auto readme = readme_keys();
  ASSERT_GE(readme.size(), 10u);
  EXPECT_EQ(manual_keys(), readme);
}

bool names_key(const std::string& text, const std::string& key) {
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
    const bool starts = at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
    const std::size_t after = at + key.size();
    const bool ends = after == text.size() || !std::isalnum(static_cast<unsigned char>(text[after]));
    if (starts && ends) return true;
  }
  return false;
}

// Each help row holds two entries "K - what" and "^K - what" (the second may be
// "SHIFT-RETURN - what"); ^I is the TAB key.
TEST(Documentation, TheReadmesKeysNameEveryCommandOfTheHelpScreen) {
  std::string table;
  for (const auto& [name, text] : readme_keys()) table += text + " ";
  int keys = 0;
  for (int row = 4; row <= 23; ++row) {
    const std::string text = screen::help_row(row);
    for (std::size_t dash = text.find(" - "); dash != std::string::npos; dash = text.find(" - ", dash + 1)) {
      const std::size_t start = text.rfind(' ', dash - 1) + 1;
      std::string key = text.substr(start, dash - start);
      if (key == "^I") key = "TAB";
      if (key == "SHIFT-RETURN") key = "Shift+RETURN";
      ++keys;
      EXPECT_TRUE(names_key(table, key)) << key;
    }
  }
  EXPECT_EQ(keys, 40);
}

}  // namespace
