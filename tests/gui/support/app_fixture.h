#pragma once
// A program folder for a test of the whole application: the corpus of the build (linked, not
// copied) in a temporary folder, so files the program writes (ELS.dat) stay in the test's own
// folder. Also collects the messages the program shows.

#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace tavlon::gui {
class CTavlonApp;
}

namespace tavlon::test {

class AppFixture {
public:
    AppFixture();
    ~AppFixture();

    // The program folder, with the four corpus files.
    QString Home() const { return home_.path(); }
    // The user's documents folder, inside Home() (made by the fixture): reports go there.
    QString Documents() const { return home_.filePath("Documents"); }
    // Whether the build's corpus was found (TAVLON_TEST_CORPUS).
    bool HasCorpus() const { return hasCorpus_; }

    // A started application on Home(), without the splash; nullptr (and QFAIL-worthy) when the
    // start-up refused.
    std::unique_ptr<gui::CTavlonApp> Start();

    QStringList messages; // every message box's text since the fixture was made

private:
    QTemporaryDir home_;
    bool hasCorpus_ = false;
};

} // namespace tavlon::test
