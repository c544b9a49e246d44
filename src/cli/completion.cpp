/*
 * Writes a bash completion script from the command table, so the completed commands and options
 * come from the same OptionSpec lists that main hands to argument parsing. BashCompletion sorts
 * every value-taking option into file, folder or other sets, builds case patterns from them with
 * Pattern and word lists with Words, and prints a shell function. That function first finds the
 * command word and any --home, then completes by the previous word, and otherwise offers the
 * command's options.
 */
#include "completion.h"

#include "usage.h"

#include "els/search_setup.h"

#include <set>
#include <sstream>

namespace tavlon::cli {

namespace {

std::string Words(const std::vector<OptionSpec>& options) {
    std::string words;
    for (const OptionSpec& spec : options)
        words += (words.empty() ? "" : " ") + spec.name;
    return words;
}

// A case pattern of option names ("--a|--b"), or an empty string for none.
std::string Pattern(const std::set<std::string>& names) {
    std::string pattern;
    for (const std::string& name : names)
        pattern += (pattern.empty() ? "" : "|") + name;
    return pattern;
}

} // namespace

std::string BashCompletion(const std::vector<std::unique_ptr<Command>>& commands) {
    // The options whose values are completed, by the kind of value; the rest take numbers or
    // words, for which nothing is offered.
    std::set<std::string> files, folders, others;
    std::vector<OptionSpec> all = CommonOptions();
    for (const auto& command : commands)
        for (const OptionSpec& spec : command->Options())
            all.push_back(spec);
    for (const OptionSpec& spec : all) {
        // Flags take no value, and --range and --language get their own case arms written earlier
        // in the script.
        if (!spec.takesValue || spec.name == "--range" || spec.name == "--language")
            continue;
        // Any value name containing FILE gets file completion, only the exact name DIR gets
        // folders, and every other value ends completion with no reply.
        if (spec.valueName.find("FILE") != std::string::npos)
            files.insert(spec.name);
        else if (spec.valueName == "DIR")
            folders.insert(spec.name);
        else
            others.insert(spec.name);
    }
    std::string ranges;
    for (const std::string_view name : RangeNames())
        ranges += (ranges.empty() ? "" : " ") + std::string(name);
    std::string names;
    for (const auto& command : commands)
        names += (names.empty() ? "" : " ") + command->Name();

    std::ostringstream out;
    // In the generated loop, the word after --home is skipped so that a folder is not taken for
    // the command, and the --home words are kept so that the languages query for --language reads
    // the same program folder.
    out << "# bash completion for tavlon-cli; written by `tavlon-cli help --bash-completion`.\n"
           "_tavlon_cli()\n"
           "{\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           "    local command= home=() i\n"
           "    COMPREPLY=()\n"
           "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
           "        case ${COMP_WORDS[i]} in\n"
           "            --home) home=(--home \"${COMP_WORDS[i+1]}\"); ((i++)) ;;\n"
           "            --home=*) home=(\"${COMP_WORDS[i]}\") ;;\n"
           "            -*) ;;\n"
           "            *) [ -z \"$command\" ] && command=${COMP_WORDS[i]} ;;\n"
           "        esac\n"
           "    done\n"
           "    case $prev in\n"
           "        --range)\n"
           "            COMPREPLY=($(compgen -W '"
        << ranges
        << "' -- \"$cur\"))\n"
           "            return ;;\n"
           "        --language)\n"
           "            local IFS=$'\\n'\n"
           "            COMPREPLY=($(compgen -W \"$(\"${COMP_WORDS[0]}\" languages \"${home[@]}\" "
           "2>/dev/null)\" -- \"$cur\"))\n"
           "            return ;;\n";
    // Each arm is written only when its set has a name, so the case never gets an empty pattern.
    if (!files.empty())
        out << "        " << Pattern(files)
            << ")\n"
               "            compopt -o filenames 2>/dev/null\n"
               "            COMPREPLY=($(compgen -f -- \"$cur\"))\n"
               "            return ;;\n";
    if (!folders.empty())
        out << "        " << Pattern(folders)
            << ")\n"
               "            compopt -o filenames 2>/dev/null\n"
               "            COMPREPLY=($(compgen -d -- \"$cur\"))\n"
               "            return ;;\n";
    if (!others.empty())
        out << "        " << Pattern(others) << ") return ;;\n";
    out << "    esac\n"
           "    case $command in\n"
           "        '')\n"
           "            COMPREPLY=($(compgen -W '"
        << names << " help --version " << Words(CommonOptions())
        << "' -- \"$cur\"))\n"
           "            return ;;\n"
           "        help)\n"
           "            COMPREPLY=($(compgen -W '"
        << names
        << "' -- \"$cur\"))\n"
           "            return ;;\n";
    for (const auto& command : commands) {
        std::vector<OptionSpec> options = command->Options();
        // Both iterators come from the one static vector that CommonOptions returns, so they form
        // a valid range.
        options.insert(options.end(), CommonOptions().begin(), CommonOptions().end());
        out << "        " << command->Name() << ") local options='" << Words(options) << "' ;;\n";
    }
    // For a known command, a word starting with - is completed from its options list; any other
    // word falls back to bash's default completion.
    out << "        *) return ;;\n"
           "    esac\n"
           "    if [[ $cur == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
           "    else\n"
           "        compopt -o default 2>/dev/null\n"
           "    fi\n"
           "}\n"
           "complete -F _tavlon_cli tavlon-cli\n";
    return out.str();
}

} // namespace tavlon::cli
