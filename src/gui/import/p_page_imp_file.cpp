#include "gui/import/p_page_imp_file.h"

#include "gui/base/batch_relay.h"
#include "gui/base/message_box.h"
#include "gui/import/import_els_prop_sheet.h"
#include "gui/import/p_page_imp_settings.h"
#include "gui/widgets/percent_bar.h"
#include "gui/widgets/tavlon_button.h"

#include "els/min_skip_cache.h"
#include "import/language_grid.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace tavlon::gui {

// Hands the worker's end reports to the page on the window's thread through the relay every
// engine uses: posted, never waited for, and dropped for a page that has gone.
class CPPageImpFile::Relay : public ImportClient {
public:
    explicit Relay(CPPageImpFile* page) : page_(page), calls_(page) {}
    void OnScanCancelled() override {
        calls_.Post([page = page_] { page->OnScanCancelled(); });
    }
    void OnScanEnded(const PresentChars& present) override {
        calls_.Post([page = page_, present] { page->OnScanEnded(present); });
    }
    void OnImportCancelled() override {
        calls_.Post([page = page_] { page->OnImportCancelled(); });
    }
    void OnImportEnded(const ImportResult& result) override {
        calls_.Post([page = page_, result] { page->OnImportEnded(result); });
    }

private:
    CPPageImpFile* page_;
    PostedCalls calls_;
};

namespace {

std::filesystem::path PathOf(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

CPPageImpFile::CPPageImpFile(CImpELSPropSheet* sheet)
    : QWidget(sheet), sheet_(sheet), relay_(std::make_unique<Relay>(this)) {
    setObjectName("importPage");
    importFile_ = new TavlonButton("Import File...", this);
    pathBox_ = new QLineEdit(this);
    pathBox_->setReadOnly(true);
    titleBox_ = new QLineEdit(this);
    languages_ = new QComboBox(this);
    sourceInfo_ = new QLabel(this);
    sourceInfo_->setObjectName("sourceInfo");
    sourceInfo_->setWordWrap(true);
    sourceInfo_->setTextFormat(Qt::PlainText);
    progressBar_ = new PercentBar(this);
    progressBar_->SetPos(0);

    auto* layout = new QGridLayout(this);
    layout->addWidget(importFile_, 0, 0);
    layout->addWidget(pathBox_, 0, 1);
    layout->addWidget(sourceInfo_, 1, 1);
    layout->addWidget(new QLabel("Choose Title :", this), 2, 0);
    layout->addWidget(titleBox_, 2, 1);
    layout->addWidget(new QLabel("Language :", this), 3, 0);
    layout->addWidget(languages_, 3, 1);
    layout->addWidget(new QLabel("Progress :", this), 4, 0);
    layout->addWidget(progressBar_, 4, 1);
    layout->setRowStretch(5, 1);
    layout->setColumnStretch(1, 1);

    timer_ = new QTimer(this);
    timer_->setInterval(kImportTimerMs);
    connect(timer_, &QTimer::timeout, this,
            [this] { progressBar_->SetPos(worker_.progress.Percent()); });
    connect(importFile_, &QPushButton::clicked, this, &CPPageImpFile::OnImportFile);
    connect(languages_, &QComboBox::activated, this, &CPPageImpFile::LanguageChosen);
}

CPPageImpFile::~CPPageImpFile() {
    // The reports are posted, never waited for, so a plain wait cannot hang; the ones still
    // queued are dropped with the page.
    worker_.Cancel();
    worker_.Wait();
}

bool CPPageImpFile::Running() const {
    return worker_.Busy();
}

QString CPPageImpFile::LanguageName() const {
    return languages_->currentText();
}

void CPPageImpFile::Activate() {
    // The files may have changed on the language page ("Save Language...").
    QDir folder(QFile::decodeName(sheet_->State().languagesFolder.c_str()));
    QStringList names;
    for (const QString& file : folder.entryList({"*.lng"}, QDir::Files, QDir::Name))
        names << file.left(file.size() - 4);
    names.sort();
    const QSignalBlocker quiet(languages_);
    languages_->clear();
    languages_->addItems(names);
    languages_->setCurrentIndex(languageIndex_ < names.size() ? languageIndex_ : 0);
    languageIndex_ = languages_->currentIndex();
    LoadChosenLanguage();
}

bool CPPageImpFile::ChooseLanguage(const QString& name) {
    const int index = languages_->findText(name);
    if (index < 0)
        return false;
    languages_->setCurrentIndex(index);
    LanguageChosen();
    return true;
}

void CPPageImpFile::LanguageChosen() {
    languageIndex_ = languages_->currentIndex();
    LoadChosenLanguage();
}

void CPPageImpFile::LoadChosenLanguage() {
    const QString name = LanguageName();
    if (loadedOnce_ && name == loadedLanguage_)
        return;
    loadedOnce_ = true;
    loadedLanguage_ = name;
    if (name.isEmpty())
        return; // no language file: the definition stays as it is
    const LanguageLoadStatus status =
        LoadLanguage(LanguagePath(sheet_->State().languagesFolder, name.toStdString()),
                     sheet_->State().language);
    // A file that maps more than 128 characters would give letter codes that collide with the
    // word-start bit: it is refused and the definition stays as it was.
    if (status == LanguageLoadStatus::TooManyMappings)
        ShowMessage(this, kMaxMappedMessage);
    // A Unicode source is read into the language's code page: another code page, another scan.
    if (!sourcePath_.isEmpty() && !Running() && facts_.encoding != SourceEncoding::kCodePage &&
        sheet_->State().language.font.lfCharSet != scannedCharSet_)
        StartScan();
}

void CPPageImpFile::OnImportFile() {
    if (Running())
        return;
    const QString chosen =
        sheet_->chooseFile ? sheet_->chooseFile(ImportFileChoice::Source) : QString();
    if (chosen.isEmpty())
        return;
    const std::filesystem::path source = PathOf(chosen);
    if (const std::string problem = SourceFileProblem(source); !problem.empty()) {
        ShowMessage(this, QString::fromStdString(problem));
        return;
    }
    sourcePath_ = chosen;
    pathBox_->setText(chosen);
    StartScan();
}

void CPPageImpFile::StartScan() {
    sheet_->State().presentChars.fill(0);
    facts_ = {};
    sourceInfo_->clear();
    scannedCharSet_ = sheet_->State().language.font.lfCharSet;
    StartTimer();
    worker_.progress.cancel.store(0);
    if (!worker_.StartScan(PathOf(sourcePath_), sheet_->State().importMode == kImportWholeFile,
                           scannedCharSet_, *relay_))
        WorkerEnded();
}

ImportJob CPPageImpFile::Job() const {
    const ImportSheetState& state = sheet_->State();
    ImportJob job;
    job.source = PathOf(sourcePath_);
    job.importsFolder = state.importsFolder;
    job.title = titleBox_->text().toStdString();
    job.language = state.language; // a copy: the language page may still change the tables
    job.importMode = state.importMode;
    job.firstN = state.firstN;
    job.skipChars =
        SkipCharsInCodePage(QString::fromStdString(state.skipChars), state.language.font.lfCharSet);
    job.minLetters = state.minLetters;
    job.minWords = state.minWords;
    job.languageName = LanguageName().toStdString();
    // ELS.dat lies in the user's folder beside imports/: the import removes its unfinished saves
    // with the imports'.
    job.cacheFile = state.importsFolder.parent_path() / kMinSkipCacheFile;
    return job;
}

void CPPageImpFile::OnOK() {
    if (Running())
        return;
    if (sourcePath_.isEmpty()) {
        if (AskYesNo(this, kNoFileQuitMessage))
            sheet_->EndSheet(QDialog::Rejected);
        return;
    }
    if (titleBox_->text().isEmpty()) {
        ShowInformation(this, kEnterTitleMessage);
        return;
    }
    const ImportJob job = Job();
    // A source gone since it was picked, first-N with no letters, or too many letters mapped:
    // said before anything is written.
    if (const std::string problem = CheckImportJob(job); !problem.empty()) {
        ShowMessage(this, QString::fromStdString(problem));
        return;
    }
    StartTimer();
    worker_.progress.cancel.store(0);
    if (!worker_.StartImport(job, *relay_))
        WorkerEnded();
}

void CPPageImpFile::StopWorker() {
    if (!worker_.Busy())
        return;
    // The worker's end report is posted, never waited for, so the worker ends on its own; the
    // report reaches the page later, or is dropped with it.
    worker_.Cancel();
    worker_.Wait();
    WorkerEnded();
}

void CPPageImpFile::StartTimer() {
    progressBar_->SetPos(0);
    timer_->start();
}

void CPPageImpFile::WorkerEnded() {
    timer_->stop();
    progressBar_->SetPos(0);
}

void CPPageImpFile::OnScanCancelled() {
    WorkerEnded();
    sourcePath_.clear();
    pathBox_->clear();
    sourceInfo_->clear();
}

void CPPageImpFile::OnScanEnded(const PresentChars& present) {
    WorkerEnded();
    sheet_->State().presentChars = present;
    facts_ = worker_.progress.source;
    sourceInfo_->setText(QString::fromStdString(DescribeSourceFacts(
        facts_, scannedCharSet_, sheet_->State().importMode == kImportWholeFile)));
}

void CPPageImpFile::OnImportCancelled() {
    WorkerEnded();
}

void CPPageImpFile::OnImportEnded(const ImportResult& result) {
    WorkerEnded();
    if (!result.ok) {
        // Nothing was added: say why and leave the sheet open for another try.
        ShowMessage(this, QString::fromStdString(result.error));
        return;
    }
    sheet_->EndSheet(QDialog::Accepted);
}

} // namespace tavlon::gui
