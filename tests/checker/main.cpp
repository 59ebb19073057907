#include <QCoreApplication>
#include <gtest/gtest.h>

// An application object as the checker program has: picture plug-ins are
// found through it.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
