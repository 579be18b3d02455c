// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt_printers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Writes `text` as the whole of the file at `path`.
inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Runs a test beside a fresh, empty folder that holds its high-score file,
// so that no test changes the process's current folder.
class TempFolderTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    // A path in the test's folder; the high-score file by default.
    std::string inFolder(const std::string& name = "qufehisc.dat") const {
        return folder_.filePath(QString::fromStdString(name)).toStdString();
    }

    static std::vector<unsigned char> fileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The names in the test's folder, to see that nothing was left behind.
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path().toStdString()))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    QTemporaryDir folder_;
};
