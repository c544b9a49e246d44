// The manual page and the bash completion that the build writes from tavlon-cli's command
// tables: every command and option of `tavlon-cli help` is in both, and bash, given the
// completion, offers commands, options, range names and the user's languages.

#include "support/cli_runner.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace tavlon {
namespace {

// The commands of `tavlon-cli help` and, for each, the options `tavlon-cli help COMMAND` lists.
std::map<std::string, std::set<std::string>> CommandsOfHelp() {
    const auto help = test::RunCli({"help"});
    EXPECT_EQ(help.exitCode, 0) << help.err;
    std::map<std::string, std::set<std::string>> commands;
    std::istringstream lines(help.out.substr(help.out.find("\nCommands:\n")));
    for (std::string line; std::getline(lines, line);) {
        // Only lines indented exactly two spaces name a command; deeper-indented lines are
        // descriptions. Lines shorter than three characters are skipped, so reading line[2] stays
        // in range.
        if (line.size() < 3 || line.compare(0, 2, "  ") != 0 || line[2] == ' ')
            continue;
        // The name runs from column 2 up to the first space after it, so "  els  Find ..." gives
        // "els"; with no space after the name, substr takes the rest of the line.
        const std::string name = line.substr(2, line.find(' ', 2) - 2);
        const auto usage = test::RunCli({"help", name});
        EXPECT_EQ(usage.exitCode, 0) << name;
        std::istringstream options(usage.out);
        // Option lines are indented six spaces, and an option ends at the first space or full
        // stop, so "      --skips A:B." yields "--skips".
        for (std::string option; std::getline(options, option);)
            if (option.compare(0, 8, "      --") == 0)
                commands[name].insert(option.substr(6, option.find_first_of(" .", 6) - 6));
        // Every command's set gets "--home", so the comparison with the completion below expects
        // the common option under each command, even one whose own help lists nothing.
        commands[name].insert("--home");
    }
    return commands;
}

// An option as the manual writes it: bold, with escaped hyphens.
std::string ManOption(const std::string& option) {
    // In roff, \fB turns bold on and \fR turns it off, so "--home" becomes "\fB\-\-home\fR".
    std::string roff = "\\fB";
    for (char c : option)
        roff += c == '-' ? std::string("\\-") : std::string(1, c);
    return roff + "\\fR";
}

TEST(CliManual, EveryCommandAndOptionOfTheHelpIsInTheManualAndTheCompletion) {
    const auto commands = CommandsOfHelp();
    // Checks that the listing was really parsed before looking each command up.
    ASSERT_GT(commands.size(), 10u);
    ASSERT_TRUE(commands.count("els"));
    EXPECT_TRUE(commands.at("els").count("--skips"));

    const auto man = test::RunCli({"help", "--man"});
    ASSERT_EQ(man.exitCode, 0) << man.err;
    // rfind at position 0 checks only a prefix: the page must open with its title line.
    EXPECT_EQ(man.out.rfind(".TH TAVLON\\-CLI 1 ", 0), 0u) << man.out.substr(0, 80);
    const auto completion = test::RunCli({"help", "--bash-completion"});
    ASSERT_EQ(completion.exitCode, 0) << completion.err;

    for (const auto& [name, options] : commands) {
        // The command's section runs to the next one; its options are listed there.
        std::string heading = ".SS \"";
        // Hyphens are escaped as in ManOption but without bold, so "year-verse" is looked for as
        // .SS "year\-verse.
        for (char c : name)
            heading += c == '-' ? std::string("\\-") : std::string(1, c);
        const std::size_t at = man.out.find(heading);
        ASSERT_NE(at, std::string::npos) << name;
        // The section ends at the next .SS or .SH, whichever comes first; if neither follows, end
        // is npos and substr takes the rest of the page.
        const std::size_t end = std::min(man.out.find(".SS ", at + 1), man.out.find(".SH ", at));
        const std::string section = man.out.substr(at, end - at);
        // In the completion, the command's case lists its options.
        const std::size_t entry = completion.out.find("\n        " + name + ") local options='");
        ASSERT_NE(entry, std::string::npos) << name;
        const std::size_t listStart = completion.out.find('\'', entry) + 1;
        std::istringstream listed(
            completion.out.substr(listStart, completion.out.find('\'', listStart) - listStart));
        // The quoted list is split on whitespace. Comparing sets ignores order and duplicates, but
        // the completion must offer exactly the help's options, "--home" included.
        std::set<std::string> offered{std::istream_iterator<std::string>(listed), {}};
        EXPECT_EQ(offered, options) << name;
        for (const std::string& option : options) {
            if (option != "--home") { // a common option: in OPTIONS, once
                EXPECT_NE(section.find(ManOption(option)), std::string::npos)
                    << name << " " << option;
            }
        }
    }
    // "--home" is documented once under OPTIONS rather than in each command's section.
    EXPECT_NE(man.out.find(".SH OPTIONS\n"), std::string::npos);
    EXPECT_NE(man.out.find(ManOption("--home")), std::string::npos);
}

TEST(CliManual, BashOffersCommandsOptionsRangesAndTheUsersLanguages) {
    test::TempDir dir;
    const auto completion = test::RunCli({"help", "--bash-completion"});
    ASSERT_EQ(completion.exitCode, 0) << completion.err;
    const std::filesystem::path script = dir / "tavlon-cli.bash";
    std::ofstream(script) << completion.out;
    const std::filesystem::path home = dir / "home";
    std::filesystem::create_directories(home);

    // The words of the line so far (the last one being completed) -> words offered.
    const std::string cli = TAVLON_CLI_PATH;
    // An empty last word asks for every candidate. "--range" offers range names and "--language"
    // the languages. "--width" takes a number, so nothing is offered.
    const std::vector<std::pair<std::vector<std::string>, std::set<std::string>>> cases = {
        {{cli, "gem"}, {"gematria", "gematria-search"}},
        {{cli, "--home", home.string(), "ye"}, {"year-verse"}},
        {{cli, "help", "conc"}, {"concordance"}},
        {{cli, "els", "--sk"}, {"--skips"}},
        {{cli, "els", "--range", "genesis", "--no"}, {"--no-negative"}},
        {{cli, "info", "--"}, {"--format", "--home"}},
        {{cli, "els", "--range", ""},
         {"torah", "tanach", "genesis", "exodus", "leviticus", "numbers", "deuteronomy"}},
        {{cli, "significance", "--range", "nu"}, {"numbers"}},
        {{cli, "--home", home.string(), "import", "--language", "e"}, {"english"}},
        {{cli, "import", "--home", home.string(), "--language", ""},
         {"english", "greek", "hebrew"}},
        {{cli, "els", "--width", ""}, {}},
    };
    for (const auto& [words, expected] : cases) {
        // With bash -c the script path becomes $0 and the words become $1 onward. COMP_WORDS
        // therefore holds $# words, and the last one, at index $# - 1, is the word being
        // completed.
        std::vector<std::string> args = {"-c",
                                         "source \"$0\"; COMP_WORDS=(\"$@\"); "
                                         "COMP_CWORD=$(($# - 1)); _tavlon_cli; "
                                         "printf '%s\\n' \"${COMPREPLY[@]}\"",
                                         script.string()};
        args.insert(args.end(), words.begin(), words.end());
        // TAVLON_HOME is set empty so the test's own environment does not choose the home.
        const auto offered = test::RunProgram("/bin/bash", args, {{"TAVLON_HOME", ""}});
        ASSERT_EQ(offered.exitCode, 0) << offered.err;
        std::istringstream lines(offered.out);
        std::set<std::string> got;
        // With an empty COMPREPLY, printf still prints one blank line; dropping empty lines makes
        // that compare equal to an empty set.
        for (std::string line; std::getline(lines, line);)
            if (!line.empty())
                got.insert(line);
        EXPECT_EQ(got, expected) << words.back() << " after " << words[words.size() - 2];
    }
}

} // namespace
} // namespace tavlon
