#pragma once

#include "h5/file.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace tervalis::testing {

// A new HDF5 file in a temporary folder, open with its root group.
class H5FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("test.h5"));
        file = h5::File::create(path);
        root = file.root();
    }

    // Closes the file and opens it again, so that what is checked comes from the disk.
    void reopen()
    {
        file.close();
        file = h5::File::open(path);
        root = file.root();
    }

    QTemporaryDir dir;
    QString path;
    h5::File file;
    h5::Group root;
};

}  // namespace tervalis::testing
