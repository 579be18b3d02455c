// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/drawn_frame.h"

#include "desktop/wayland_requests.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace {
constexpr int TitleHeight = 26;
constexpr int Border = 1;
constexpr int ButtonSize = 20;

// A button of the title bar, drawn as a line (minimise) or a cross (close).
class FrameButton : public QAbstractButton {
public:
    enum class Glyph { Minimise, Close };
    FrameButton(Glyph glyph, QWidget* parent) : QAbstractButton(parent), glyph_(glyph) {
        setFixedSize(ButtonSize, ButtonSize);
        setFocusPolicy(Qt::NoFocus);  // the window's own controls keep the Tab order
        setAccessibleName(glyph == Glyph::Minimise ? "Minimieren" : "Schließen");
        setToolTip(accessibleName());
    }
    // A window hidden under the pointer (by this very button) gets no leave
    // event: it would come back with the button still lit.
    void forgetHover() { showHovered(false); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (hovered_ || isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette().color(QPalette::Mid));
            painter.drawRoundedRect(rect(), 3, 3);
        }
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1.5));
        const QRectF glyph = QRectF(rect()).adjusted(6, 6, -6, -6);
        if (glyph_ == Glyph::Minimise) {
            painter.drawLine(glyph.bottomLeft(), glyph.bottomRight());
        } else {
            painter.drawLine(glyph.topLeft(), glyph.bottomRight());
            painter.drawLine(glyph.topRight(), glyph.bottomLeft());
        }
    }
    void enterEvent(QEnterEvent*) override { showHovered(true); }
    void leaveEvent(QEvent*) override { showHovered(false); }

private:
    void showHovered(bool hovered) {
        hovered_ = hovered;
        update();
    }

    Glyph glyph_;
    bool hovered_ = false;
};

// The title bar: the window's title, its buttons, and a place to move it by.
class TitleBar : public QWidget {
public:
    TitleBar(QWidget& window, FrameButtons buttons) : QWidget(&window), window_(window) {
        setObjectName("TitleBar");
        setAutoFillBackground(true);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 0, 3, 0);
        row->setSpacing(2);
        title_ = new QLabel(window.windowTitle(), this);
        title_->setAlignment(Qt::AlignCenter);
        row->addWidget(title_, 1);
        if (buttons == FrameButtons::MinimiseAndClose) {
            auto* minimise = new FrameButton(FrameButton::Glyph::Minimise, this);
            auto* close = new FrameButton(FrameButton::Glyph::Close, this);
            // A window with an owner has no entry in a task bar to come
            // back by: it goes until the game's menu shows it anew.
            connect(minimise, &QAbstractButton::clicked, &window, [&window] {
                if (window.parentWidget()) window.hide();
                else window.showMinimized();
            });
            connect(close, &QAbstractButton::clicked, &window, &QWidget::close);
            row->addWidget(minimise);
            row->addWidget(close);
            buttons_ = {minimise, close};
        }
        window.installEventFilter(this);
        showActivation();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::WindowTitleChange: title_->setText(window_.windowTitle()); break;
        case QEvent::ActivationChange: showActivation(); break;
        case QEvent::Hide:
            for (FrameButton* button : buttons_) button->forgetHover();
            break;
        case QEvent::Resize: setGeometry(0, 0, window_.width(), TitleHeight); break;
        default: break;
        }
        return false;
    }
    // The compositor moves the window (a Wayland program cannot place it)
    // and has the window menu a right click on a title bar brings.
    void mousePressEvent(QMouseEvent* event) override {
        QWindow* window = window_.windowHandle();
        if (!window) return;
        if (event->button() == Qt::LeftButton) window->startSystemMove();
        if (event->button() == Qt::RightButton)
            showCompositorWindowMenu(*window, mapTo(&window_, event->position().toPoint()));
    }

private:
    void showActivation() {
        QPalette colours = palette();
        const bool active = window_.isActiveWindow();
        colours.setColor(QPalette::Window, window_.palette().color(QPalette::Window).darker(active ? 112 : 104));
        colours.setColor(QPalette::WindowText,
                         window_.palette().color(active ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        setPalette(colours);
    }

    QWidget& window_;
    QLabel* title_;
    std::vector<FrameButton*> buttons_;
};

// The border around the whole window, over its contents' margin.
class FrameBorder : public QWidget {
public:
    explicit FrameBorder(QWidget& window) : QWidget(&window), window_(window) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            setGeometry(window_.rect());
            raise();
        }
        return false;
    }
    // One device pixel on every side at every scale: a logical pixel's
    // line at a scale of 2 falls one device pixel inside at the top and left
    // and across two at the right and bottom.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const qreal scale = devicePixelRatioF();
        painter.scale(1 / scale, 1 / scale);
        const int width = qRound(this->width() * scale), height = qRound(this->height() * scale);
        const QColor colour = palette().color(QPalette::Dark);
        for (const QRect& side : {QRect(0, 0, width, 1), QRect(0, height - 1, width, 1), QRect(0, 0, 1, height),
                                  QRect(width - 1, 0, 1, height)})
            painter.fillRect(side, colour);
    }

private:
    QWidget& window_;
};

}  // namespace

bool compositorLeavesFramesToUs() {
    static const bool leaves = QGuiApplication::platformName() == QLatin1String("wayland") && !compositorOffersFrames();
    return leaves;
}

void drawFrameOurselves(QWidget& window, FrameButtons buttons) {
    // Without the frame's own buttons, which Qt would take to mean a frame
    // of its drawing.
    const Qt::WindowFlags frameHints = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                       Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    window.setWindowFlags((window.windowFlags() & ~frameHints) | Qt::FramelessWindowHint);
    // The contents move into the frame: within the window's margins where a
    // layout places them (the main window's, its menu bar too), else child
    // by child.
    if (window.layout()) {
        window.setContentsMargins(Border, TitleHeight, Border, Border);
    } else {
        for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->move(child->pos() + QPoint(Border, TitleHeight));
    }
    window.setFixedSize(window.size() + QSize(2 * Border, TitleHeight + Border));
    (new TitleBar(window, buttons))->setGeometry(0, 0, window.width(), TitleHeight);
    (new FrameBorder(window))->setGeometry(window.rect());
}
