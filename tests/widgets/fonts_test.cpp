// SPDX-License-Identifier: GPL-3.0-or-later
// The design's faces resolve to the installed families that stand for them.
#include "qt_printers.h"
#include "widgets/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <gtest/gtest.h>

TEST(DesignFont, NamesTheInstalledStandInSoQtSearchesNoFallbacks) {
    const QStringList installed = QFontDatabase::families();
    for (const char* face : {"MS Sans Serif", "Arial"}) {
        SCOPED_TRACE(face);
        // The stand-in the substitutes name first among the installed ones, in
        // the spelling the font database has (Qt keeps substitutes in lower case).
        QString expected;
        for (const QString& substitute : QFont::substitutes(face))
            for (const QString& family : installed)
                if (expected.isEmpty() && family.compare(substitute, Qt::CaseInsensitive) == 0) expected = family;
        ASSERT_FALSE(expected.isEmpty()) << "the test machine has none of the stand-ins";
        const QFont font = designFont(face, 13, true);
        EXPECT_EQ(font.family(), expected);
        EXPECT_EQ(QFontInfo(font).family(), expected) << "the face Qt loads is the one named";
        EXPECT_EQ(font.pixelSize(), 13);
        EXPECT_TRUE(font.bold());
        EXPECT_EQ(font.styleStrategy() & QFont::NoFontMerging, QFont::NoFontMerging);
    }
    EXPECT_EQ(designFont("DejaVu Sans", 11).family(), "DejaVu Sans") << "an installed face stays itself";
}
