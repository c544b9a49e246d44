// tavlon: the desktop program.
//   tavlon [--home DIR] [--open NAME] [--screenshot FILE] [--delay MS]

#include "gui/app/start_hooks.h"
#include "gui/app/tavlon_app.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Tavlon");
    QApplication::setOrganizationName("Merrowind");
    QApplication::setApplicationVersion("2.3");

    QCommandLineParser parser;
    parser.setApplicationDescription("Tavlon: equidistant letter sequences, gematria and a "
                                     "concordance of the Hebrew Bible.");
    parser.addHelpOption();
    const QCommandLineOption home("home", "The program folder (corpus and files).", "DIR");
    const QCommandLineOption open("open", "Open a window at start: " +
                                              tavlon::gui::OpenableNames().join(", ") + ".",
                                  "NAME");
    const QCommandLineOption screenshot("screenshot", "Save the screen to FILE, then end.",
                                        "FILE");
    const QCommandLineOption delay("delay", "Wait MS milliseconds before the screenshot.", "MS",
                                   "2500");
    parser.addOptions({home, open, screenshot, delay});
    parser.process(application);

    tavlon::gui::StartOptions options;
    if (parser.isSet(home))
        options.home = parser.value(home).toStdString();
    const QString openName = parser.value(open);
    if (!openName.isEmpty() && !tavlon::gui::OpenableNames().contains(openName)) {
        std::fprintf(stderr, "tavlon: --open takes one of: %s\n",
                     qPrintable(tavlon::gui::OpenableNames().join(", ")));
        return 1;
    }
    // A window opened for a look should not sit under the splash.
    options.showSplash = openName.isEmpty() && !parser.isSet(screenshot);

    tavlon::gui::CTavlonApp app(argv[0], options);
    if (!app.InitInstance())
        return 1;
    tavlon::gui::RunStartHooks(app, openName, parser.value(screenshot),
                               parser.value(delay).toInt());
    const int code = application.exec();
    app.ExitInstance();
    return code;
}
