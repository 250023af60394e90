/*
 * Turns the command line into Options and those into the configuration of the emulated machine.
 * parse_options lets a Parser take one argument at a time and stops at the first bad one; an exit
 * status of -1 in the result means the program goes on. The later steps build on each other:
 * drive_table completes the drive list, command_tail_for uses such a list to turn a host path into
 * a DOS path, and machine_config puts that tail and the options together. Parsing only works on
 * text; whether the drive directories exist is asked separately by missing_drive_directory.
 */
#include "app/common/options.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>

#include "app/common/version.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t min_memory_kb = 64;
// B0000h is 720896 bytes, which is 704 KB; DE000h is 909312 bytes, which is 888 KB.
constexpr std::uint32_t pc_max_memory_kb = 704;    // up to the PC's video memory at B0000h
constexpr std::uint32_t int49_max_memory_kb = 888; // up to the INT 49h screen at DE000h

// The options in this result stay at their defaults, so nothing parsed before the stop reaches the
// caller.
ParseResult stop(int status, std::string message) {
  ParseResult result;
  result.exit_status = status;
  result.message = std::move(message);
  return result;
}

// Works on the text alone: the path need not exist, links are not followed, and ".." is removed
// together with the name before it. "../x" with base "/home/u" becomes "/home/x".
std::string absolute_of(const std::string& path, const std::string& base) {
  fs::path p(path);
  if (p.is_relative()) p = fs::path(base) / p;
  return p.lexically_normal().string();
}

// "L=DIR" with a drive letter A..Z (either case) and a non-empty directory.
bool parse_drive(const std::string& value, const Environment& env, machine::DriveMapping& out) {
  // The length test comes first, so value[1] exists and "D=" without a directory is refused.
  if (value.size() < 3 || value[1] != '=') return false;
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(value[0])));
  if (letter < 'A' || letter > 'Z') return false;
  out.letter = letter;
  out.host_root = absolute_of(value.substr(2), env.working_directory);
  // Normalising keeps a final slash, so "/srv/" is cut to "/srv" here; the root "/" itself must
  // stay.
  if (out.host_root.size() > 1 && out.host_root.back() == '/') out.host_root.pop_back();
  return true;
}

// The largest memory the build's machine has below its screen, also the default: the most
// room for the line store, whose allocator leaves a hole wherever a grown line moves.
std::uint32_t max_memory_kb(const Environment& env) {
  return env.pc ? pc_max_memory_kb : int49_max_memory_kb;
}

bool parse_memory(const std::string& value, const Environment& env, std::uint32_t& out) {
  const std::uint32_t max = max_memory_kb(env);
  const char* end = value.data() + value.size();
  // The whole value has to be digits: "640K" fails because ptr stops at the K, and a sign or
  // leading blank fails at once. A number out of range has already been written to `out` when this
  // returns false, so the caller must not go on with it.
  const auto [ptr, error] = std::from_chars(value.data(), end, out);
  return error == std::errc() && ptr == end && out >= min_memory_kb && out <= max;
}

// A print queue name as the print system accepts it: printable, no blank, "/" or "#", and not
// starting with "-" so it can never be taken for an option.
bool valid_queue_name(const std::string& name) {
  if (name.empty() || name[0] == '-') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    // Bytes from 80h up are refused whether char is signed or not: as negative values they fail
    // the first test, as large ones the second.
    return c > ' ' && c < 127 && c != '/' && c != '#';
  });
}

// The values of --line-ends and --charset. Columns: the value as typed, the choice.
template <typename Choice>
struct ChoiceName {
  const char* name;
  Choice choice;
};
constexpr std::array<ChoiceName<core::LineEnds>, 3> line_ends_names{{
    {"keep", core::LineEnds::keep},
    {"dos", core::LineEnds::dos},
    {"lf", core::LineEnds::lf},
}};
constexpr std::array<ChoiceName<core::Charset>, 3> charset_names{{
    {"keep", core::Charset::keep},
    {"cp437", core::Charset::cp437},
    {"utf-8", core::Charset::utf8},
}};
constexpr std::array<ChoiceName<host::ColourMode>, 3> colour_names{{
    {"16", host::ColourMode::indexed16},
    {"256", host::ColourMode::indexed256},
    {"truecolor", host::ColourMode::true_colour},
}};

// Compares the exact text, so "DOS" does not match "dos". `out` keeps its old value when no name
// fits.
template <typename Choice, std::size_t N>
bool parse_choice(const std::array<ChoiceName<Choice>, N>& names, const std::string& value, Choice& out) {
  for (const ChoiceName<Choice>& n : names) {
    if (value == n.name) {
      out = n.choice;
      return true;
    }
  }
  return false;
}

bool parse_colours(const std::string& value, std::optional<host::ColourMode>& out) {
  // Parsed into a local first, so that `out` stays empty, meaning no choice was given, unless the
  // value is good.
  host::ColourMode mode{};
  if (!parse_choice(colour_names, value, mode)) return false;
  out = mode;
  return true;
}

// The configuration directory goes before the home directory. An empty result means neither is
// known, which parse_options reports as an error.
std::string default_settings_file(const Environment& env) {
  if (!env.config_home.empty()) return env.config_home + "/merivex/merivex.fnc";
  if (!env.home.empty()) return env.home + "/.config/merivex/merivex.fnc";
  return {};
}

struct Parser {
  // Both are references, so the vector and the environment must outlive the parser.
  const std::vector<std::string>& args;
  const Environment& env;
  ParseResult result;
  // Index of the argument being taken, shared with the loop in parse_options. value_of moves it
  // onto a value given as a separate argument, and the loop's own step then passes that value.
  std::size_t i = 0;

  std::string bad(const std::string& what) const { return env.program_name + ": " + what; }

  // The value of option args[i] (as the next argument or after "="); false when missing.
  bool value_of(const std::string& option, std::string& value) {
    const std::string& arg = args[i];
    // The length test guards arg[option.size()]. Only the "=" right after the option name splits,
    // so "--drive=D=/srv" gives "D=/srv".
    if (arg.size() > option.size() && arg.compare(0, option.size(), option) == 0 &&
        arg[option.size()] == '=') {
      value = arg.substr(option.size() + 1);
      return true;
    }
    if (i + 1 >= args.size()) return false;
    // The next argument is taken whatever it looks like: after "--settings", a following "--mono"
    // is the file name and not an option.
    value = args[++i];
    return true;
  }

  // Needs the full name or the name and "=", so "--printer" does not catch "--printer-queue": its
  // first ten characters are "--printer-" and not "--printer=".
  bool matches(const std::string& option) const {
    const std::string& arg = args[i];
    return arg == option || (arg.compare(0, option.size() + 1, option + "=") == 0);
  }

  // One argument; an error message when it is not acceptable.
  std::string take() {
    const std::string& arg = args[i];
    Options& o = result.options;
    std::string value;
    // These flags only record the action, and the last one given holds. Parsing goes on, so a bad
    // argument after --help is still an error. On a build that is not for the PC, "--mono" fails
    // its test, matches nothing below and ends as an unknown option.
    if (arg == "--help") o.action = Action::help;
    else if (arg == "--version") o.action = Action::version;
    else if (arg == "--keys") o.action = Action::keys;
    else if (arg == "--recovered") o.action = Action::recovered;
    else if (arg == "--mono" && env.pc) o.mono = true;
    else if (matches("--drive")) {
      machine::DriveMapping mapping;
      if (!value_of("--drive", value) || !parse_drive(value, env, mapping)) return "--drive needs L=DIR";
      o.drives.push_back(mapping);
    } else if (matches("--settings")) {
      // "--settings=" counts as having a value, an empty one, hence the second test; an empty name
      // would otherwise resolve to the working directory.
      if (!value_of("--settings", value) || value.empty()) return "--settings needs a FILE";
      o.settings_file = absolute_of(value, env.working_directory);
    } else if (matches("--printer")) {
      if (!value_of("--printer", value) || value.empty()) return "--printer needs a FILE";
      o.printer_file = absolute_of(value, env.working_directory);
    } else if (matches("--printer-queue")) {
      if (!value_of("--printer-queue", value) || !valid_queue_name(value)) return "--printer-queue needs a queue NAME";
      o.printer_queue = value;
    } else if (matches("--memory")) {
      if (!value_of("--memory", value) || !parse_memory(value, env, o.memory_kb)) {
        return "--memory needs KB from " + std::to_string(min_memory_kb) + " to " +
               std::to_string(max_memory_kb(env));
      }
    } else if (matches("--line-ends")) {
      if (!value_of("--line-ends", value) || !parse_choice(line_ends_names, value, o.line_ends)) {
        return "--line-ends needs keep, dos or lf";
      }
    } else if (matches("--charset")) {
      if (!value_of("--charset", value) || !parse_choice(charset_names, value, o.charset)) {
        return "--charset needs keep, cp437 or utf-8";
      }
    } else if (matches("--colours")) {
      if (!value_of("--colours", value) || !parse_colours(value, o.colours)) {
        return "--colours needs 16, 256 or truecolor";
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short for this branch and is taken as a file name below.
      return "unknown option " + arg;
    } else if (!o.name.empty()) {
      return "only one file NAME may be given";
    } else {
      o.name = arg;
    }
    return {};
  }
};

}  // namespace

ParseResult parse_options(const std::vector<std::string>& args, const Environment& env) {
  Parser parser{args, env, {}};
  // Set before any argument is read, so that --memory can replace it. It depends on the build,
  // which the default in Options cannot know: 704 for the PC, 888 otherwise.
  parser.result.options.memory_kb = max_memory_kb(env);
  for (; parser.i < args.size(); ++parser.i) {
    const std::string error = parser.take();
    if (!error.empty()) return stop(2, parser.bad(error + " (try --help)"));
  }
  Options& o = parser.result.options;
  // Checked after the loop, so the order of the two options does not matter.
  if (!o.printer_file.empty() && !o.printer_queue.empty()) {
    return stop(2, parser.bad("--printer and --printer-queue exclude each other (try --help)"));
  }
  // Help and version are answered before the settings file is looked for, so they work without a
  // home directory. The other actions go on and need a settings path.
  if (o.action == Action::help) return stop(0, usage_text(env));
  if (o.action == Action::version) return stop(0, version_message(env));
  // A path from --settings is already absolute; the default is only filled in when none was given.
  if (o.settings_file.empty()) o.settings_file = default_settings_file(env);
  if (o.settings_file.empty()) {
    return stop(1, parser.bad("no home directory for the settings file; give --settings FILE"));
  }
  return parser.result;
}

std::string usage_text(const Environment& env) {
  // "usage: " is seven characters, like the blanks that head the next lines; with as many more
  // blanks as the program name has letters, the options line up under each other.
  const std::string& p = env.program_name;
  const std::string mono = env.pc ? " [--mono]" : "";
  return "usage: " + p + " [--drive L=DIR]... [--settings FILE] [--printer FILE | --printer-queue NAME]\n"
         "       " + std::string(p.size(), ' ') + " [--memory KB]" + mono + " [--line-ends keep|dos|lf]\n"
         "       " + std::string(p.size(), ' ') + " [--charset keep|cp437|utf-8] [--colours 16|256|truecolor]\n"
         "       " + std::string(p.size(), ' ') + " [NAME]\n"
         "       " + p + " --keys | --recovered | --help | --version\n"
         "  --drive L=DIR         drive L: is the host directory DIR (C: is / unless given)\n"
         "  --settings FILE       the file that keeps the F1..F10 key recordings\n"
         "  --printer FILE        printed sections are appended to FILE\n"
         "  --printer-queue NAME  printed sections go to print queue NAME (default: the\n"
         "                        default queue), one job each, through lp\n"
         "  --memory KB           conventional memory of the machine (default and most " +
         std::to_string(max_memory_kb(env)) + ")\n" +
         (env.pc ? "  --mono                monochrome adapter (video mode 7)\n" : "") +
         "  --line-ends CHOICE    how saved lines end: keep (the default: as in the file\n"
         "                        read, with its 1Ah end mark if it had one; LF for a new\n"
         "                        file), dos (CR LF, the last record filled with 1Ah) or lf\n"
         "  --charset CHOICE      characters of files: keep (the default: a UTF-8 file stays\n"
         "                        UTF-8, any other is code page 437), cp437 (every file's\n"
         "                        bytes as they are) or utf-8 (every file as UTF-8)\n"
         "                        (--line-ends dos --charset cp437: the exact DOS format)\n"
         "  --colours CHOICE      colours sent to the terminal: 16 (its palette), 256 (light\n"
         "                        and dark grey and brown from its fixed palette, as on the\n"
         "                        VGA), truecolor (the VGA's own); default from COLORTERM,\n"
         "                        TERM and its terminfo entry\n"
         "  --keys                show the key words of the keys pressed (ESC three times ends)\n"
         "  --recovered           list the recovery files, newest first, and the file of each\n"
         "  NAME                  the file to edit (asked for when not given)\n"
         "First steps: H shows the help screen, I starts typing, ESC returns to COMMAND mode.\n"
         "To save and quit: ESC, then Q, S and RETURN.\n"
         "To quit without saving: ESC, then Q, A and RETURN.";
}

std::vector<machine::DriveMapping> drive_table(const Options& options) {
  std::vector<machine::DriveMapping> drives = options.drives;
  const bool c_mapped = std::any_of(drives.begin(), drives.end(),
                                    [](const machine::DriveMapping& d) { return d.letter == 'C'; });
  // Put in front, so C: comes first unless the options map it themselves. The test looks at the
  // letter alone, which parse_drive has made upper case.
  if (!c_mapped) drives.insert(drives.begin(), machine::DriveMapping{'C', "/"});
  // A letter given twice: the last mapping holds.
  std::vector<machine::DriveMapping> unique;
  // Going backwards, the first mapping met for a letter is the last one given; inserting at the
  // front restores the order. From C=/, D=/a, E=/b, D=/c the result is C=/, E=/b, D=/c.
  for (auto it = drives.rbegin(); it != drives.rend(); ++it) {
    const bool seen = std::any_of(unique.begin(), unique.end(),
                                  [&](const machine::DriveMapping& d) { return d.letter == it->letter; });
    if (!seen) unique.insert(unique.begin(), *it);
  }
  return unique;
}

std::string command_tail_for(const std::string& name, const std::vector<machine::DriveMapping>& drives,
                             const std::string& working_directory) {
  // Without a slash the name is taken to be in DOS form already, such as "D:\X.TXT", and the
  // drives are not consulted.
  if (name.find('/') == std::string::npos) return name;
  const fs::path file = fs::path(absolute_of(name, working_directory));
  const machine::DriveMapping* best = nullptr;
  fs::path best_rest;
  for (const machine::DriveMapping& d : drives) {
    // Compares path parts as text, without looking at the disk. A file outside the root starts
    // with "..": "/home/u/a" seen from "/home/w" is "../u/a". From the root "/" it is "home/u/a",
    // so a drive on "/" can reach any absolute path.
    const fs::path rest = file.lexically_relative(fs::path(d.host_root));
    if (rest.empty() || *rest.begin() == "..") continue;
    // Every root that gets here contains the file, so the longer text is the deeper directory.
    // With equal roots the earlier drive stays.
    if (best == nullptr || d.host_root.size() > best->host_root.size()) {
      best = &d;
      best_rest = rest;
    }
  }
  // "." means the name is a drive's root directory itself, which leaves no file to name.
  if (best == nullptr || best_rest == ".") return {};
  std::string tail = std::string(1, best->letter) + ":";
  // With D: on "/home/u", the file "/home/u/src/a.txt" becomes "D:\src\a.txt". The parts are
  // copied as they are, without a check of length or case.
  for (const fs::path& part : best_rest) tail.append(1, '\\').append(part.string());
  return tail;
}

machine::MachineConfig machine_config(const Options& options, const Environment& env,
                                      machine::MachineKind kind, const std::string& command_tail) {
  machine::MachineConfig config;
  config.kind = kind;
  config.mono = options.mono;
  config.memory_kb = options.memory_kb;
  // Takes the completed table and not options.drives, so each letter occurs once and the current
  // drive C: set below is sure to exist.
  config.drives = drive_table(options);
  config.current_drive = 'C';
  config.current_host_directory = env.working_directory;
  config.settings_host_file = options.settings_file;
  config.command_tail = command_tail;
  return config;
}

std::string missing_drive_directory(const std::vector<machine::DriveMapping>& drives) {
  for (const machine::DriveMapping& d : drives) {
    std::error_code error;
    // The error_code form does not throw, so a path that cannot be examined counts as not a
    // directory. Only the first bad drive is reported.
    if (!fs::is_directory(d.host_root, error)) {
      return std::string("drive ") + d.letter + ": " + d.host_root + " is not a directory";
    }
  }
  return {};
}

}  // namespace app
