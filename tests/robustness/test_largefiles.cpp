// Data files far larger than any catalogue: reading stops at a fixed size.
#include "media/fieldreader.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using media::FieldReader;

namespace {

// A sparse file: `head`, zeros, and `tail` starting at `tailAt`.
bool writeSparse(const QString& path, const QByteArray& head, qint64 tailAt, const QByteArray& tail)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(head) == head.size() && file.seek(tailAt)
        && file.write(tail) == tail.size();
}

TEST(LargeDataFile, NothingPastTheReadLimitIsRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ImgData.txt"));
    // Fields lie beyond the limit: they would end the field of zeros and
    // be read if the reader went on.
    ASSERT_TRUE(writeSparse(path, "first,", FieldReader::kMaxFileBytes + 1000, ",late,fields\r\n"));

    FieldReader reader;
    ASSERT_TRUE(reader.open(path));
    EXPECT_EQ(reader.readField(), QStringLiteral("first"));
    EXPECT_EQ(reader.readField(), QString(FieldReader::kMaxFieldLength, QChar(0))) << "zeros up to the field limit";
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.readField(), QString());
}

TEST(LargeDataFile, ADeviceIsReadOnlyUpToTheLimitFromWhereItStood)
{
    // The limit counts what the reader reads, not the device's position.
    QByteArray bytes = "skipped,first,";
    bytes += QByteArray(FieldReader::kMaxFileBytes - 6, 'z');
    bytes += ",late,fields\r\n";
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    ASSERT_TRUE(buffer.seek(8));

    FieldReader reader;
    reader.readFrom(buffer);
    EXPECT_EQ(reader.readField(), QStringLiteral("first"));
    EXPECT_EQ(reader.readField(), QString(FieldReader::kMaxFieldLength, u'z'));
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(buffer.pos(), 8 + FieldReader::kMaxFileBytes);
}

TEST(LargeDataFile, FieldsJustBeforeTheLimitAreRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ImgData.txt"));
    const QByteArray tail = ",last\r\n";
    ASSERT_TRUE(writeSparse(path, "first,", FieldReader::kMaxFileBytes - tail.size(), tail));

    FieldReader reader;
    ASSERT_TRUE(reader.open(path));
    EXPECT_EQ(reader.readField(), QStringLiteral("first"));
    EXPECT_EQ(reader.readField().size(), FieldReader::kMaxFieldLength);
    EXPECT_EQ(reader.readField(), QStringLiteral("last"));
    EXPECT_TRUE(reader.atEnd());
}

} // namespace
