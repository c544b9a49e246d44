#pragma once
// The small picture that moves while a search runs: an open book whose pages turn. We draw
// its 25 frames ourselves. Frames 0 to 4 open the book; frames 5 to 24 turn one page and
// join up, so they loop for as long as a search runs; a stopped animation shows frame 0.

#include <QTimer>
#include <QWidget>

namespace tavlon::gui {

class SearchAnimation : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFrameCount = 25;
    static constexpr int kFrameMs = 66; // about 15 frames a second

    explicit SearchAnimation(QWidget* parent = nullptr);

    // Plays frames first..last and starts again at first, until Stop.
    void Play(int first, int last);
    // Stops and shows frame 0.
    void Stop();
    void SeekTo(int frame);

    bool IsPlaying() const { return timer_.isActive(); }
    int CurrentFrame() const { return frame_; }

    // Draws one frame into a painter's rectangle (used by paintEvent, and by anyone who wants
    // the picture elsewhere).
    static void DrawFrame(QPainter& painter, const QRect& area, int frame);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Advance();

    QTimer timer_;
    int frame_ = 0;
    int first_ = 0;
    int last_ = 0;
};

} // namespace tavlon::gui
