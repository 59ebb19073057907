#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "support/installation.h"
#include "support/qtprint.h"

namespace checkertest {

// A clean shop installation written into a temporary folder, as real code
// page 932 files with CR LF: the catalogue equal to the built-in table, an
// image catalogue with the 24 bases as records 1 to 24 and the famous
// perfumes after them, and a small picture for every record, the wall and
// the tile marker, all in the program folder, which lies in a temporary
// folder so that a name such as "../x.jpg" can point at a real picture
// outside it. Tests change the lines or files and write again.
class Installation : public testutil::Installation {
public:
    Installation();

    QStringList catalogue; // lines of KosuiDataJN.txt
    QStringList images;    // lines of ImgData.txt: "file,key"

    void writeCatalogue() const;
    void writeImages() const;
    // A small picture in the format its suffix names.
    void writePicture(const QString& path) const;
};

} // namespace checkertest
