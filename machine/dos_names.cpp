#include "machine/dos_names.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace machine::dos_names {
namespace {

// Characters DOS accepts in a name besides letters and digits (bytes 80h-FFh aside).
constexpr std::string_view symbols = "$%'-_@~`!(){}^#&";

// Characters no created name may hold: path separators, drive colon, wildcards, and those
// DOS keeps for redirection and quoting.
constexpr std::string_view never_in_host_names = "\\/:*?\"<>|";

bool is_ascii_name_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         symbols.find(c) != std::string_view::npos;
}

// Fills one field of a packed name from `text`, expanding "*"; returns the position after
// the field's characters (at the "." or the end).
std::size_t pack_field(std::string_view text, std::size_t i, char* field, std::size_t width) {
  std::size_t pos = 0;
  for (; i < text.size() && text[i] != '.'; ++i) {
    if (text[i] == '*') {
      std::fill(field + pos, field + width, '?');
      pos = width;
    } else if (pos < width) {
      field[pos++] = text[i];
    }
  }
  return i;
}

// The alias character one byte of a host name gives: upper case, an invalid character as
// "_", one "_" per multi-byte character (for its first byte); none (NUL) for a dot, a blank
// or a continuation byte of a UTF-8 character.
char alias_char(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if ((byte >= 0x80 && byte < 0xC0) || c == '.' || c == ' ') return '\0';
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return is_ascii_name_char(c) ? c : '_';
}

// The first `most` alias characters of a host name.
std::string alias_chars(std::string_view text, std::size_t most) {
  std::string out;
  for (char c : text) {
    if (out.size() == most) break;
    if (const char a = alias_char(c)) out += a;
  }
  return out;
}

std::string_view without_leading_dots(std::string_view host_name) {
  return host_name.substr(std::min(host_name.find_first_not_of('.'), host_name.size()));
}

// Aliases NAME~N.EXT of names alike in their first six characters and their extension run
// through the same candidates; `next` holds, per such pair, the first number not yet tried
// (every smaller one is taken), so a directory of many similar names needs no rescan from ~1.
std::string make_alias(std::string_view host_name, const std::unordered_set<std::string>& taken,
                       std::unordered_map<std::string, int>& next) {
  const AliasParts parts = alias_parts(host_name);
  int& n = next.try_emplace(parts.base + parts.suffix, 1).first->second;
  for (;; ++n) {
    const std::string tail = std::string(1, '~').append(std::to_string(n));
    std::string candidate = parts.base.substr(0, 8 - tail.size()) + tail + parts.suffix;
    if (!taken.contains(candidate)) return candidate;
  }
}

std::size_t decimal_digits(std::size_t n) {
  std::size_t digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return digits;
}

}  // namespace

AliasParts alias_parts(std::string_view host_name) {
  const std::string_view name = without_leading_dots(host_name);
  std::size_t dot = name.rfind('.');
  AliasParts parts;
  parts.base = alias_chars(name.substr(0, dot), 6);
  if (parts.base.empty()) parts.base.push_back('_');
  if (dot != std::string_view::npos) {
    const std::string ext = alias_chars(name.substr(dot + 1), 3);
    if (!ext.empty()) parts.suffix.append(1, '.').append(ext);
  }
  return parts;
}

// The characters of the name are those of its base unless the base gives none (it is then
// "_"), or fewer than `start`, which then cannot start it either.
bool alias_base_may_start_with(std::string_view host_name, std::string_view start) {
  if (start.empty() || start == "_") return true;
  std::size_t matched = 0;
  for (char c : without_leading_dots(host_name)) {
    if (matched == start.size()) return true;
    if (const char a = alias_char(c)) {
      if (a != start[matched]) return false;
      ++matched;
    }
  }
  return matched == start.size();
}

std::size_t deciding_base_chars(std::size_t base_size, std::size_t names) {
  const std::size_t longest_tail = 1 + decimal_digits(names + 1);
  return std::min(base_size, 8 - std::min<std::size_t>(8, longest_tail));
}

std::optional<AliasParts> parts_of_alias(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view stem = name.substr(0, dot);
  const std::size_t tilde = stem.rfind('~');
  if (tilde == std::string_view::npos || tilde + 1 == stem.size() || stem.size() > 8)
    return std::nullopt;
  const std::string_view number = stem.substr(tilde + 1);
  if (number.front() == '0' ||
      !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  AliasParts parts{std::string(stem.substr(0, tilde)), std::string()};
  if (dot != std::string_view::npos) parts.suffix = std::string(name.substr(dot));
  return parts;
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool has_wildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

bool is_valid_short_name(std::string_view name) {
  std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string_view::npos && ext.empty()) return false;
  auto valid = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), is_ascii_name_char);
  };
  return valid(base) && valid(ext);
}

bool is_creatable_name(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  auto refused = [](char c) {
    return static_cast<unsigned char>(c) < 0x20 ||
           never_in_host_names.find(c) != std::string_view::npos;
  };
  return std::none_of(name.begin(), name.end(), refused);
}

PackedName pack_pattern(std::string_view pattern) {
  PackedName packed;
  packed.fill(' ');
  if (pattern == "." || pattern == "..") {
    std::copy(pattern.begin(), pattern.end(), packed.begin());
    return packed;
  }
  std::size_t i = pack_field(pattern, 0, packed.data(), 8);
  if (i < pattern.size()) pack_field(pattern, i + 1, packed.data() + 8, 3);
  return packed;
}

PackedName pack_name(std::string_view name) { return pack_pattern(name); }

bool matches(const PackedName& pattern, const PackedName& name) {
  for (std::size_t i = 0; i < pattern.size(); ++i)
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  return true;
}

std::vector<std::string> assign_dos_names(const std::vector<std::string>& host_names) {
  std::vector<std::string> names(host_names.size());
  // Only looked up, never walked: hashed, since a directory may hold thousands of names.
  std::unordered_set<std::string> taken;
  taken.reserve(2 * host_names.size());
  for (std::size_t i = 0; i < host_names.size(); ++i) {
    if (!is_valid_short_name(host_names[i])) continue;
    std::string name = upper(host_names[i]);
    if (taken.insert(name).second) names[i] = name;
  }
  std::unordered_map<std::string, int> next;
  for (std::size_t i = 0; i < host_names.size(); ++i) {
    if (!names[i].empty()) continue;
    names[i] = make_alias(host_names[i], taken, next);
    taken.insert(names[i]);
  }
  return names;
}

}  // namespace machine::dos_names
