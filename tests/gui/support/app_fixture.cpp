/*
 * Prepares a temporary program folder for whole-application tests. The constructor routes message
 * boxes into messages and links the four corpus files into the folder. Start then launches a
 * CTavlonApp on that folder, and the destructor removes the hook.
 */
#include "gui/support/app_fixture.h"

#include "support/temp_dir.h"

#include "gui/app/tavlon_app.h"
#include "gui/base/message_box.h"

#include "corpus/corpus_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <filesystem>

namespace tavlon::test {

AppFixture::AppFixture() {
    // The hook captures this, so it is cleared in the destructor.
    gui::SetMessageHook([this](const QString& text) { messages << text; });
    QDir(home_.path()).mkdir("Documents");
    const std::filesystem::path corpus = CorpusDir();
    if (corpus.empty())
        return;
    hasCorpus_ = true;
    for (const char* name : {kTanachDat, kTanachIdx, kBibleDat, kBibleIdx}) {
        const QString from = QString::fromStdString((corpus / name).string());
        // With &&, the first failed link stops further linking and leaves hasCorpus_ false.
        hasCorpus_ = hasCorpus_ && QFile::link(from, home_.filePath(name));
    }
}

AppFixture::~AppFixture() {
    gui::SetMessageHook({});
}

std::unique_ptr<gui::CTavlonApp> AppFixture::Start() {
    // Static, so the bytes behind constData() outlive every application started with them.
    static QByteArray argv0 = QCoreApplication::applicationFilePath().toLocal8Bit();
    gui::StartOptions options;
    options.home = home_.path().toStdString();
    options.documents = Documents().toStdString();
    options.showSplash = false;
    auto app = std::make_unique<gui::CTavlonApp>(argv0.constData(), options);
    if (!app->InitInstance())
        return nullptr;
    return app;
}

} // namespace tavlon::test
