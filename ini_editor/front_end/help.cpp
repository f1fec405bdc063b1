/*
 * Prints the usage texts of the program on a Console handed in by the caller. The texts are
 * constant tables of lines, and one template prints any of them, swapping a null entry for the
 * banner. Two paths share the four basic screens: one puts a prompt and a wait after each screen,
 * the other runs straight through and adds the table of long options. Nothing is kept between
 * calls, so the functions can be called in any order.
 */
#include "front_end/help.h"

#include "base/console.h"

namespace ormiva {

// The one place that holds the version text. Both showBanner and the null entry in the first
// screen get it from here, so a new version needs a change in this line alone. It returns a
// std::string built at run time, which a constexpr table of pointers can't hold; hence the null
// entry.
std::string bannerLine() {
  return "Ormiva V1.27 1994.11.16 - modifies INI-Files with CMD-Files";
}

void showBanner(Console& console) {
  console.printLine(bannerLine());
}

namespace {

// A null line stands for the banner.
constexpr const char* kScreen1[] = {
    "Syntax:  Ormiva [/n] [/v] <ini-file> <cmd-file>",
    "Syntax:  Ormiva [/n] [/v] /c <icm-file>",
    "- <ini-file>  INI File to modify",
    "- <cmd-file>  File with commands for modifying INI-File",
    "- <icm-file>  File with pairs of INI & CMD Files",
    "/n Creates the INI-file if it does not exist",
    "/v Verbose, display additional infos at runtime",
    "",
    nullptr,
    "",
};

// Each entry is one printed line, and the comma after it matters: without it C++ joins two
// neighbouring literals into one long line and still compiles. Explanations start after 21
// characters, so the continuation in the last entry is indented by 21 blanks. There is no empty
// line at the end; showLongHelp adds one itself.
constexpr const char* kScreen2[] = {
    "******** Syntax CMD File ************",
    "Lines with ; are comments, when a ? is in front of the command,",
    "then the action is only done if the key does not already exists.",
    "+[section]key=value  Lines will be added to the section",
    "&[section]key=value  Same as ADD, but the vaule is always inserted",
    "*[section]key=value  Same as &, but the case must match",
    "-[section]key=value  Deletes the key, only if it has the same value",
    "_[section]key=value  Same as -, but value must match case",
    "-[section]key        Lines with key will be deleted from the section",
    "-[section]           Deletes the entiere section",
    "~[section]key=value  Deletes the numeric key, only if it has the same value",
    "~[section]key        Lines with key+numeric will be deleted from the section",
    "#[section]key=value  Comment the key with ; but only if it has the same value",
    "#[section]key        Lines with key will be commented with ; from the section",
    "#[section]           Comments the complete section with ;",
    "@[section]key=value  Uncomment the key, but only if it has the same value",
    "@[section]key        Uncomments the line with key",
    "@[section]           Uncomments the complete section",
    ">[section]key=value  Add value to the existing values of key",
    "/[section]key=value  Same as > but value is inserted in front of other values",
    "<[section]key=value  Remove value from the existing values of key",
    "![section]key=value  Add a key with numeric value",
    "r[section]Txt1=Txt2  Each occurence of Txt1 is replaced with Txt2",
    "s[section]Txt1=EVar  Then environment variable EVar is set to the",
    "                     corresponding value of Section/key",
};

constexpr const char* kScreen3[] = {
    "------ Conditional execution of commands -----------",
    "",
    "IFMEMBER <group> <command>           If User is member of netware group, the",
    "                                     command is excecuted",
    "IFNMEMBER <group> <command>          If User is NOT member of netware group,",
    "                                     the command is excecuted.",
    "",
    "IFEXISTENV <ENVVAR> <command>        If the environment variable",
    "                                     ENVVAR exists, the cmd is excecuted",
    "IFNEXISTENV <ENVVAR> <command>       If the environment variable ENVVAR does",
    "                                     exist, the cmd is excecuted",
    "",
    "IFENV <%ENVVAR%> <string> <command>  If %ENVVAR% is equal to <string>,",
    "                                     the command is excecuted",
    "IFNENV <%ENVVAR%> <string> <command> If %ENVVAR% is NOT equal to <string>,",
    "                                     the command is excecuted",
    "",
    "Section and Key are not case sensitive, the value is case sensitive",
    "",
    "When a string contains %xxx%  then the corresponding environment variable",
    R"(is inserted. %% Is converted to %, so F:\%%USER%%\TEMP gives F:\%USER%\TEMP)",
    R"(+[386enh]device=F:\user\%USER%\TEMP\vtda.386)",
    "%USER% is replaced with the value of the environment variable",
    "%..% can be used in the Section, Key and Values of the CMD-File.",
};

// The colon stands after 20 characters, and a line with only blanks before it continues the
// example above. The empty last entry sets off the prompt in showHelp and the long options in
// showLongHelp, so neither function prints an empty line of its own here.
constexpr const char* kScreen4[] = {
    "---- Example CMD-File ------",
    "+[miracle]font=Helv : Adds key with value to section",
    "                    : If the section does not exist, it is created",
    "                    : If the key already exists only the value is changed",
    "&[section]key=value : The key with this value is inserted in the INI-File",
    "                    : regardless if already a key with this name exists",
    "                    : Is used for SYSTEM.INI section [devices]",
    "-[turbo]font=Helv   : The key Font is only deleted if it has the value Helv",
    "                    : Is used for SYSTEM.INI Section [devices]",
    "-[turbo]Font        : Deletes the key Font from the section Turbo",
    "-[Turbo]            : Deletes the complete section [Turbo]",
    "![Section]key=value : Is added in Section, as Key1=value.",
    "                    : If Key1 already exists, Key2 is added.",
    "r[Section]Txt1=Txt2 : In Section, each string Txt1 is replaced with Txt2.",
    "r[]Txt1=Txt2        : In the entiere ini-file Txt1 is replaced with Txt2.",
    "                    : You can even rename sections with this option.",
    "",
};

// Printed by showLongHelp only; the paged help leaves it out. This is display text, so an edit
// here changes what the user reads and not how an option behaves: keep the two in step.
constexpr const char* kLongOptions[] = {
    "------ Long options (any letter case, before a lone --) -----------",
    "--help             This help without pauses; exit code 0",
    "--version          Display the version line; exit code 0",
    "--strict           Check the ICM file and every CMD file before the first pair",
    "                   runs: a line that would be dropped, cut or only warned about",
    "                   is an error (exit code 1, no file is touched); every such",
    "                   line is listed. ORMIVA_STRICT=1 in the environment turns it on",
    "--no-strict        Turn --strict off again",
    "--get <ini-file> [section]key",
    "                   Display the value of each such key, one a line; exit code 1",
    "                   when there is none, 2 on an error (its message on standard",
    "                   error). [] names the keys in front of the first section.",
    "                   The INI-file is only read",
    "--get <ini-file> [section]",
    "                   Display the key lines of the section as key=value",
    "--get <ini-file> --sections",
    "                   Display the section names, one a line",
    "--dry-run          Do everything but create, rename, delete or write a file",
    "--diff             Display a unified diff of each changed INI-file",
    "--skip-unchanged   Leave an INI-file and its backup alone when nothing changes",
    "--no-pause         Never wait for ENTER after an error",
    "--keep-going       With /c: run every pair even after one fails; the exit code",
    "                   is the first failure's",
    "--utf8             The ICM and CMD files are UTF-8: CMD text goes into the",
    "                   INI-file in code page 1252 (a character it can't hold is an",
    "                   error, the pair touches no file); --get displays UTF-8",
    "--codepage=N       As --utf8, with code page N (1250, 1251, ...) for the INI-file",
    "--json             Print one JSON object when the run ends and nothing else,",
    "                   never pause: exit_code, changed, pairs (ini, file, cmd,",
    "                   created, changed, backup, diff), messages (text, kind) and",
    "                   error (text, reason); the exit code is as without it",
    "A mistake in a long option prints one line on standard error; exit code 2",
};

// Taking the array by reference keeps its length in the type, so N is deduced and a table can grow
// without a count to update. A null entry can't serve as an end mark, since it already means the
// banner.
template <std::size_t N>
void showScreen(Console& console, const char* const (&lines)[N]) {
  // The null test must come before the conversion, as a std::string may not be built from a null
  // pointer. In the first screen N is 10: the ninth entry is null and prints the banner, the tenth
  // prints an empty line.
  for (const char* line : lines)
    console.printLine(line == nullptr ? bannerLine() : std::string(line));
}

}  // namespace

void showHelp(Console& console, std::string_view reason) {
  console.printLine(reason);
  console.printLine("");
  // The prompt goes out with write, not printLine, so the cursor stays behind it on the same line
  // while the program waits.
  auto pause = [&console] {
    console.write("---Press ENTER---");
    console.pause();
  };
  showScreen(console, kScreen1);
  pause();
  showScreen(console, kScreen2);
  pause();
  showScreen(console, kScreen3);
  pause();
  showScreen(console, kScreen4);
  // The last screen waits too, so it stays in view until the operator answers.
  pause();
}

// Takes no reason and never waits, so it also suits output sent to a file or another program.
void showLongHelp(Console& console) {
  // Screens 1 and 4 end with an empty line; the others get one in place of the pause.
  showScreen(console, kScreen1);
  showScreen(console, kScreen2);
  // Adding an empty last entry to the second or third table would double the gap here.
  console.printLine("");
  showScreen(console, kScreen3);
  console.printLine("");
  showScreen(console, kScreen4);
  showScreen(console, kLongOptions);
}

}  // namespace ormiva
