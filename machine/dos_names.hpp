// DOS file names: upper-casing, 8.3 validity, the 11-character packed form
// used by directory searches, wildcard matching, and short aliases for host names.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace machine::dos_names {

// a..z become A..Z; every other byte stays.
std::string upper(std::string_view text);
// A..Z become a..z; every other byte stays.
std::string lower(std::string_view text);

bool has_wildcards(std::string_view name);

// True when `name` (a host name) is a valid 8.3 DOS name once upper-cased: 1-8 characters,
// optionally "." and 1-3 more, only characters DOS allows, ASCII only. The names DOS kept
// for its devices (NUL, CON, ...) are ordinary names here.
bool is_valid_short_name(std::string_view name);
// True when `name` (already upper case) may be created as a new host file: 1..255 bytes,
// not "." or "..", no control characters, none of \ / : * ? " < > |. Names
// that DOS itself would refuse (blanks, "+", several dots) pass, because a long host name
// typed in full opens its file, and its backup must be creatable beside it.
bool is_creatable_name(std::string_view name);

// 8 name + 3 extension characters, blank-padded, as DOS compares names in searches.
using PackedName = std::array<char, 11>;
// A search pattern: "*" fills the rest of its field with "?", characters after it in that
// field are ignored; "." and ".." stand for themselves.
PackedName pack_pattern(std::string_view pattern);
// A DOS name (NAME.EXT, ".", "..") in packed form.
PackedName pack_name(std::string_view name);
// "?" matches any character, a blank included; every other position must be equal.
bool matches(const PackedName& pattern, const PackedName& name);

// The DOS names of the entries of one directory, `host_names` in their listing order: a valid
// 8.3 name is itself upper-cased (the first of several spellings that differ only in case
// wins); every other name gets an alias NAME~N.EXT unique in the directory. The result
// depends only on the list, so the same directory content always gives the same aliases.
std::vector<std::string> assign_dos_names(const std::vector<std::string>& host_names);

// What an alias of a host name is made of: the base, up to six characters ("_" when nothing
// is left), which the "~N" tail may cut shorter, and ".EXT" with up to three characters (or
// nothing).
struct AliasParts {
  std::string base, suffix;
};
AliasParts alias_parts(std::string_view host_name);
// False only when the base of `host_name`'s alias surely does not start with `start`: a
// quick test that spares working out the parts of most names of a directory.
bool alias_base_may_start_with(std::string_view host_name, std::string_view start);
// The base and suffix of `name` when it has the form of an alias (BASE~N[.EXT], N without
// leading zero), else nothing; the base as the alias shows it, perhaps cut by the tail.
std::optional<AliasParts> parts_of_alias(std::string_view name);
// How many leading characters of an alias base every alias made from it keeps, in a
// directory of `names` names: a number reaches at most the count of names, so its tail has
// at most that many digits. Two names can bear on each other's aliases (directly or through
// others) only when they share the suffix and this many characters of the base.
std::size_t deciding_base_chars(std::size_t base_size, std::size_t names);

}  // namespace machine::dos_names
