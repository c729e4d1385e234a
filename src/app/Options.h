#pragma once

#include <string>

#include "app/OptionTable.h"
#include "app/ScreenSettings.h"
#include "net/NetSettings.h"
#include "scene/InputSettings.h"

namespace ostrelvale {

// The command line, of the options in OptionTable. A host name is resolved here, once, so that
// a name that cannot be resolved is refused before any window opens.
class Options {
public:
    enum class Action { Play, ShowHelp, ShowVersion, Refuse };

    // argv[0] is the program. --help and --version end the reading.
    static Options Parse(int argc, const char* const argv[]);

    Action What() const { return action_; }
    // The connection's settings, for Play.
    const NetSettings& Net() const { return net_; }
    // Where the walking keys come from, for Play.
    const InputSettings& Input() const { return input_; }
    // How the window opens, for Play.
    const ScreenSettings& Screen() const { return screen_; }
    // --pair, for Play: a second copy is to be started beside this one.
    bool Pair() const { return pair_; }
    // One line for standard error, for Refuse: what is wrong and where to find the usage.
    const std::string& Complaint() const { return complaint_; }

    static std::string Usage();
    static std::string VersionLine();

private:
    // What the command line gave, beside the settings, for the checks of the whole line.
    struct Given;

    static Options Refused(const std::string& problem);
    // Takes one option with its value, if it has one; what is wrong with it, if anything.
    std::string Take(const OptionTable::Option& option, const std::string& value, Given& given);
    // Checks the options together and settles what they decide together; what is wrong, if
    // anything.
    std::string Settle(Given& given);
    // Takes --invite's link as the join it stands for; what is wrong, if anything.
    std::string TakeInvite(Given& given);
    // Resolves the server's address or host name.
    std::string Resolve(const std::string& host);

    Action action_ = Action::Play;
    NetSettings net_;
    InputSettings input_;
    ScreenSettings screen_;
    bool pair_ = false;
    std::string complaint_;
};

}  // namespace ostrelvale
