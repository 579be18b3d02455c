// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/board_widget.h"
#include "view/colours.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {
std::shared_ptr<QImage> filledPicture(QRgb colour, qreal ratio = 1) {
    auto picture = std::make_shared<QImage>(QSize(353, 353) * ratio, QImage::Format_RGB32);
    picture->setDevicePixelRatio(ratio);
    picture->fill(colour);
    return picture;
}
}  // namespace

TEST(BoardWidget, ShowsThePictureUnscaledAndReportsEveryPress) {
    const auto picture = filledPicture(Aqua);
    picture->setPixel(10, 20, LabelRed);
    BoardWidget widget(picture);
    EXPECT_EQ(widget.size(), QSize(353, 353));
    EXPECT_EQ(widget.grab().toImage().convertToFormat(QImage::Format_RGB32), *picture);

    // The owner draws into the shared picture, then shows it again.
    picture->setPixel(10, 20, Black);
    widget.setPicture(picture);
    EXPECT_EQ(widget.grab().toImage().convertToFormat(QImage::Format_RGB32), *picture);

    QSignalSpy presses(&widget, &BoardWidget::pressed);
    QTest::mousePress(&widget, Qt::RightButton, Qt::NoModifier, QPoint(40, 50));
    QTest::mouseDClick(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(7, 9));
    ASSERT_EQ(presses.size(), 2);
    EXPECT_EQ(presses[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(presses[0][1].toPoint(), QPoint(40, 50));
    EXPECT_EQ(presses[1][0].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(presses[1][1].toPoint(), QPoint(7, 9));
}

TEST(BoardWidget, AsksForThePictureAnewWhenItsScreenHasAnotherPixelRatio) {
    BoardWidget widget(filledPicture(Aqua));
    QSignalSpy asks(&widget, &BoardWidget::devicePixelRatioChanged);
    widget.grab();
    EXPECT_EQ(asks.size(), 0) << "a picture of the screen's own ratio";

    // As if the window had moved here from a screen at twice the ratio.
    widget.setPicture(filledPicture(Aqua, 2));
    widget.grab();
    ASSERT_EQ(asks.size(), 1);
    EXPECT_EQ(asks[0][0].toReal(), widget.devicePixelRatioF());
    EXPECT_EQ(widget.size(), QSize(353, 353)) << "the widget keeps its logical size";
}
