/*
 * Turns the arguments into a Command, or prints the help. CLI11 does the parsing and knows two
 * subcommands, whose options write straight into the Command. Wrong usage leaves as a UsageError
 * in this program's wording: from a number option during the parse, from Complaint when the parser
 * itself objects, or from the checks made before and after the parse. Only the help returns
 * without a command.
 */
#include "host/cli/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/cli/number_argument.h"
#include "host/cli/output_file.h"
#include "host/cli/terminal.h"
#include "host/runtime/placing.h"

namespace gvf::host {
namespace {

// ParseCommandLine puts the default number of rows in place of the first BAND in capitals, so the
// word must stay in the text and not turn up earlier.
constexpr char kHelp[] =
    R"(Places a layered Galvorine document through the import plug-in, as a page-layout host would.

Usage:
  gvf-place info FILE
  gvf-place place FILE -o OUT.png|OUT.raw [--comp ID] [--show INDEX]... [--hide INDEX]...
                  [--band ROWS]
  gvf-place -h|--help

Options take their value after a blank or an equals sign: --comp 3 or --comp=3. The extensions
may be written in any case. After --, which ends the options, a name may begin with '-'.

info prints one JSON object, with texts in UTF-8:
  width, height    in pixels
  planes           the colour planes, then the extra planes
  bitsPerPlane     1 for a bitmap, else 8
  colorModel       1 gray, bitmap or duotone; 2 RGB or indexed; 4 CMYK; 8 Lab
  resolution       pixels per inch, horizontally
  extraPlanes      name, kind (1 stored transparency, 2 alpha, 3 spot, 4 computed transparency)
  inks             the names of a duotone's inks
  paths            id, name
  layers           from the top: index, name, visible, parent (the place of its group in this
                   list, or -1), flags (2 adjustment, 4 effects, 1024 group). The plug-in
                   does not tell layers of pixels from fill, shape and text layers: gvf-edit's
                   --layer takes pixel layers only, and names them when given another index
  comps            id, name, comment
  lastAppliedComp  the id of the comp that the file shows, or -1

place reads the picture band by band: the stored composite, or one computed from the layers when
another view is chosen.
  -o, --output OUT  OUT.png: an sRGB picture with transparency, through the document's colour
                    profile; one that the colour engine cannot use leaves the colours as those
                    of a document without one, and a warning on standard error says so. A
                    file whose profile resource holds no profile at all, too short for a
                    profile's header of 128 bytes (as an empty one is) or without its signature
                    "acsp", is refused, by info and OUT.raw too.
                    OUT.raw: every plane exactly as the plug-in delivers it, plane after plane,
                    rows unpadded; a bitmap row is (width + 7) / 8 bytes. In CMYK and spot
                    planes 255 is full ink. The colours are straight, but beside a stored
                    transparency (kind 1) RGB and CMYK come premultiplied, and Lab and duotone
                    over white (L and the duotone's gray over 255, a and b over 128); gray
                    stays straight.
  --comp ID         Show this layer comp. Unless it is the last-applied one, it alone decides
                    which layers are visible, and --show and --hide are refused with it.
  --show INDEX      Show the layer with this index. May be repeated.
  --hide INDEX      Hide the layer with this index. May be repeated.
  --band ROWS       Ask for this many rows at a time (default BAND). The result is the same.

Ctrl-C cancels. On a terminal a long placing shows its progress. A failure leaves no output file
and does not touch an existing one. An output that is a symbolic link is written where the link
leads, made there if nothing is there yet, and the link stays; the document itself, by whatever
name, link or hard link, is refused as the output. The plug-in is looked for beside this program.

Exit status:
  0  success
  1  the file is refused or unreadable, the output or standard output cannot be written (a
     folder, a read-only file, a full disk), or the user cancelled; the host's message and its
     code, such as 0x9203, go to standard error, and of standard output the reason alone
  2  wrong usage, an output that is the document, an unknown layer or comp and --show or --hide
     with a comp that decides alone included
)";

// With picture.png the action is a PNG, with planes.raw the raw planes; a name with neither
// extension is wrong usage.
Command::Action ActionForOutput(const std::string& output) {
  if (HasExtension(output, ".raw")) return Command::Action::kPlaceRaw;
  if (HasExtension(output, ".png")) return Command::Action::kPlacePNG;
  throw UsageError("The name of the output must end in .png or .raw.");
}

// The parser's own conversion would take "" for 0 and "010" for 8. Each option takes the numbers
// in `range`, and a refusal names them.
CLI::Option* AddNumberOption(CLI::App& app, const std::string& option,
                             const NumberRange<int32_t>& range,
                             const std::function<void(int32_t)>& take) {
  // Everything is captured by value: the parser keeps the callback and runs it after this function
  // has returned, when its arguments may be gone.
  return app.add_option(option, [=](const CLI::results_t& texts) {
    // An option that may be repeated hands over all its values in one call, in order: --show 4
    // --show 2 takes 4, then 2.
    for (const std::string& text : texts) {
      try {
        take(ParseNumber(option, text, range));
      } catch (const NumberError& error) {
        throw UsageError(error.what());
      }
    }
    // False would make the parser report a conversion error of its own.
    return true;
  });
}

// How the help names an option.
std::string Spelling(const std::string& name) { return name == "--output" ? "-o" : name; }

// The parser's complaint in this program's own words.
std::string Complaint(const CLI::App& app, const CLI::ParseError& error, int argc,
                      const char* const* argv) {
  // This list holds the subcommands that were parsed, not those that exist, so it is empty when
  // neither action was recognised.
  if (app.get_subcommands().empty()) return "The first argument must be 'info' or 'place'.";
  const CLI::App& action = *app.get_subcommands().front();
  const std::string actionName = action.get_name();
  if (dynamic_cast<const CLI::RequiredError*>(&error)) {
    // A missing document is complained about first. If it is there, the output is what is missing,
    // the only other argument that is required.
    if (action.count("FILE") == 0) return actionName + " needs the name of a document.";
    return "place needs -o OUT.png or -o OUT.raw.";
  }
  if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
    // In the order in which they were typed.
    const std::vector<std::string> extras = app.remaining(true);
    for (int i = 1; i < argc; ++i) {
      if (std::ranges::find(extras, argv[i]) == extras.end()) continue;
      const std::string extra = argv[i];
      if (extra.starts_with("-")) {
        // The value is cut off: --colour=3 is reported as --colour.
        return actionName + " has no option " + extra.substr(0, extra.find('=')) + ".";
      }
      return actionName + " takes one document; '" + extra + "' is one too many.";
    }
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
    const std::string what = error.what();
    // The parser's message begins with the option's name and a colon. If no such option is found,
    // the general complaint below is used.
    const std::string name = what.substr(0, what.find(':'));
    if (const CLI::Option* option = action.get_option_no_throw(name)) {
      // The count is of values received: --comp 1 --comp 2 gives 2 and a complaint about
      // repetition; a bare --comp gives 0 and lacks its value.
      return Spelling(name) +
             (option->count() > 1 ? " may be given only once." : " needs a value.");
    }
  }
  return "The arguments cannot be read.";
}

// Needs the complete command, since the options may come in any order.
void CheckPlacing(const Command& command) {
  if (LeadToOneFile(command.output, command.file)) {
    throw UsageError("-o " + command.output + " would be written over the document being placed.");
  }
  // Shown 4, 2 and hidden 2, 5 finds 2, the first shown index that is hidden too. Repeating an
  // index within one list is let pass.
  const auto both = std::ranges::find_first_of(command.shown, command.hidden);
  if (both != command.shown.end()) {
    throw UsageError("Layer " + std::to_string(*both) + " cannot be both shown and hidden.");
  }
}

}  // namespace

std::optional<Command> ParseCommandLine(int argc, const char* const* argv) {
  // Declared before the parser, whose options and callbacks refer to it until the parse is done.
  Command command;
  // Set before the parse, so that it stands unless --band replaces it.
  command.bandRows = Placing::kDefaultBandRows;

  CLI::App app;
  app.require_subcommand(1);
  // Both subcommands store FILE in the same place; they cannot clash, as exactly one subcommand is
  // required.
  app.add_subcommand("info")->add_option("FILE", command.file)->required();
  CLI::App& place = *app.add_subcommand("place");
  place.add_option("FILE", command.file)->required();
  place.add_option("-o,--output", command.output)->required();
  // Comps and layers that the document lacks are refused by name once it is open.
  constexpr NumberRange<int32_t> kAny = kAnyNumber<int32_t>;
  // A band needs at least one row, so 0 and negative numbers are refused.
  constexpr NumberRange<int32_t> kBandRange{1, kAny.hi};
  AddNumberOption(place, "--comp", kAny, [&](int32_t id) { command.comp = id; });
  // With take_all the option may be repeated; without it a second --show would be an error, as a
  // second --comp is.
  AddNumberOption(place, "--show", kAny, [&](int32_t at) {
    command.shown.push_back(at);
  })->take_all();
  AddNumberOption(place, "--hide", kAny, [&](int32_t at) {
    command.hidden.push_back(at);
  })->take_all();
  AddNumberOption(place, "--band", kBandRange, [&](int32_t rows) { command.bandRows = rows; });
  // The parser would take a value given to the help as a call for it.
  for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
    const std::string_view argument = argv[i];
    // An argument of -h=1 is answered with "-h takes no value." The search ends at --, as names
    // may follow it.
    if (argument.starts_with("--help=") || argument.starts_with("-h=")) {
      throw UsageError(std::string(argument.substr(0, argument.find('='))) + " takes no value.");
    }
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::string help = kHelp;
    help.replace(help.find("BAND"), 4, std::to_string(Placing::kDefaultBandRows));
    WriteToStandardOutput(help, "the help");
    return std::nullopt;
  } catch (const CLI::ParseError& error) {
    throw UsageError(Complaint(app, error, argc, argv));
  }

  // For info there is no output to judge, and the action stays the one that a new Command has.
  if (place.parsed()) {
    command.action = ActionForOutput(command.output);
    CheckPlacing(command);
  }
  return command;
}

}  // namespace gvf::host
