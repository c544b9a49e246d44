// tavlon: the desktop program.
//   tavlon [--home DIR] [--open NAME] [--screenshot FILE] [--delay MS]
//   tavlon --help | --version

#include "gui/app/start_hooks.h"
#include "gui/app/tavlon_app.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <string_view>

namespace {

struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption help{"h"};
    QCommandLineOption version{"v"};
    const QCommandLineOption home{"home", "The program folder (corpus and files).", "DIR"};
    const QCommandLineOption open{
        "open", "Open a window at start: " + tavlon::gui::OpenableNames().join(", ") + ".", "NAME"};
    const QCommandLineOption screenshot{"screenshot", "Save the screen to FILE, then end.", "FILE"};
    const QCommandLineOption delay{"delay", "Wait MS milliseconds before the screenshot.", "MS",
                                   "2500"};

    CommandLine() {
        parser.setApplicationDescription("Tavlon: equidistant letter sequences, gematria and a "
                                         "concordance of the Hebrew Bible.");
        help = parser.addHelpOption();
        version = parser.addVersionOption();
        parser.addOptions({home, open, screenshot, delay});
    }
};

// Whether the line asks only for text: then no display is needed, and none may be, since a
// script or a terminal without one asks too.
bool AsksForText(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--")
            break;
        for (std::string_view name : {"-h", "--help", "-?", "--help-all", "-v", "--version"})
            if (arg == name)
                return true;
    }
    return false;
}

// The help or the version on standard output; a write that fails (a full disk, a closed pipe)
// is said and is not a success.
int PrintText(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) ==
                             std::size_t(bytes.size()) &&
                         std::fflush(stdout) == 0;
    if (written)
        return 0;
    std::fprintf(stderr, "tavlon: standard output could not be written\n");
    return 3;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName("Tavlon");
    QCoreApplication::setOrganizationName("Merrowind");
    QCoreApplication::setApplicationVersion(TAVLON_VERSION);

    if (AsksForText(argc, argv)) {
        // A core application parses without a display; the parser prints the help or the
        // version and ends the program. Should the flag have been an option's value after all,
        // the start goes on below with the real application.
        QCoreApplication core(argc, argv);
        CommandLine line;
        if (line.parser.parse(core.arguments()) &&
            (line.parser.isSet(line.help) || line.parser.isSet(line.version)))
            return PrintText(line.parser.isSet(line.help)
                                 ? line.parser.helpText()
                                 : "Tavlon " + QCoreApplication::applicationVersion() + "\n");
        line.parser.process(core);
    }

    QApplication application(argc, argv);
    CommandLine line;
    line.parser.process(application);

    tavlon::gui::StartOptions options;
    if (line.parser.isSet(line.home))
        options.home = line.parser.value(line.home).toStdString();
    const QString openName = line.parser.value(line.open);
    if (!openName.isEmpty() && !tavlon::gui::OpenableNames().contains(openName)) {
        std::fprintf(stderr, "tavlon: --open takes one of: %s\n",
                     qPrintable(tavlon::gui::OpenableNames().join(", ")));
        return 1;
    }
    // A window opened for a look should not sit under the splash.
    options.showSplash = openName.isEmpty() && !line.parser.isSet(line.screenshot);

    tavlon::gui::CTavlonApp app(argv[0], options);
    if (!app.InitInstance())
        return 1;
    tavlon::gui::RunStartHooks(app, openName, line.parser.value(line.screenshot),
                               line.parser.value(line.delay).toInt());
    const int code = application.exec();
    app.ExitInstance();
    return code;
}
