// The picture module: loaded by tavlon-cli when a matrix is asked for as a picture file, so that
// only that command pays for starting Qt. It draws through the same code as the code matrix
// window's "Export Picture...", on Qt's offscreen platform when no application is running.

#include "gui/matrix/matrix_picture.h"
#include "gui/matrix/matrix_text.h"

#include "els/matrix_picture_job.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <cstdio>

#include <memory>
#include <string>

using tavlon::MatrixPictureJob;

namespace {

// Qt's notes about the missing desktop (no runtime folder, no display) are not the user's
// business on a terminal; its errors still are.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

extern "C" __attribute__((visibility("default"))) bool
TavlonWriteMatrixPicture(const MatrixPictureJob& job, std::string* error) {
    using namespace tavlon::gui;
    // A terminal program has no application of its own: draw without a display.
    std::unique_ptr<QGuiApplication> app;
    if (!QGuiApplication::instance()) {
        qInstallMessageHandler(QuietMessages);
        static int argc = 3;
        static char name[] = "tavlon-cli", option[] = "-platform", platform[] = "offscreen";
        static char* argv[] = {name, option, platform, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    MatrixText text(job.text);
    if (!text.Opened()) {
        if (error)
            *error = "The text " + job.text.dataFile.string() + " cannot be read.";
        return false;
    }
    const tavlon::MatrixContent& content = job.content;
    const MatrixPainter painter = text.Painter(content, false);
    tavlon::MatrixView view = OpeningView(content);
    view.leftToRight = text.LeftToRight();
    QString why;
    const MatrixPage page{painter, view, &job.legend};
    if (!WriteMatrixPicture(QString::fromStdString(job.output.string()), page, &why)) {
        if (error)
            *error = why.toStdString();
        return false;
    }
    return true;
}
