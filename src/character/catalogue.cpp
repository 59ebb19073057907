/*
 * Loads the questionnaire's catalogue and reads numbers out of its score texts. ReadCatalogueFile
 * looks up the data file, opens it and reads up to 24 six-field records. It falls back to the
 * built-in table when the file is missing, cannot be opened or yields fewer than three rows, and
 * LoadCatalogue passes the outcome to the installation's report. LeadingNumber copies the accepted
 * prefix of a score text into an ASCII string and parses it with std::from_chars.
 */
#include "character/catalogue.h"

#include "media/fieldreader.h"
#include "media/locator.h"

#include <charconv>
#include <string>
#include <system_error>

namespace character {

Catalogue BuiltInTable()
{
    Catalogue c;
    c.rows = BuiltInCatalogue();
    c.rowCount = BaseCount;
    return c;
}

Catalogue ReadCatalogue(media::FieldReader& reader)
{
    Catalogue c;
    // The end is tested only between records, so a short last record still
    // counts as a row.
    while (c.rowCount < BaseCount && !reader.atEnd()) {
        CatalogueRow& row = c.rows[c.rowCount];
        ++c.rowCount;
        for (QString& cell : row)
            cell = reader.readField();
    }
    return c;
}

media::Loaded<Catalogue> ReadCatalogueFile(media::Installation& installation)
{
    const QString path = media::FindDataFile(installation, CatalogueFileName);
    if (path.isEmpty())
        return {BuiltInTable(), media::FileProblem::Missing};
    media::FieldReader reader;
    const media::FileStatus opened = reader.open(path);
    if (!opened)
        return {BuiltInTable(), opened.problem};
    Catalogue c = ReadCatalogue(reader);
    // A file of one or two records is dropped whole, not padded from the built-in table.
    if (c.rowCount < MinimumRows)
        return {BuiltInTable(), media::FileProblem::Empty};
    return {std::move(c), opened.problem};
}

Catalogue LoadCatalogue(media::Installation& installation)
{
    media::Loaded<Catalogue> loaded = ReadCatalogueFile(installation);
    installation.report(CatalogueFileName, loaded.problem);
    return std::move(loaded.value);
}

double LeadingNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Past the end, at() yields 0, which matches no tested character, so every look-ahead stops
    // there without a bounds check.
    auto at = [&](qsizetype k) { return k < n ? text[k].unicode() : char16_t(0); };
    auto isDigit = [](char16_t ch) { return ch >= u'0' && ch <= u'9'; };

    while (at(i) == u' ' || at(i) == u'\t')
        ++i;
    std::string number;
    // A plus sign is skipped, not copied, since std::from_chars rejects a leading '+'.
    if (at(i) == u'+' || at(i) == u'-') {
        if (at(i) == u'-')
            number += '-';
        ++i;
    }
    bool digits = false;
    while (isDigit(at(i))) {
        number += char(at(i++));
        digits = true;
    }
    if (at(i) == u'.') {
        number += '.';
        ++i;
        while (isDigit(at(i))) {
            number += char(at(i++));
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    // The exponent is kept only when a digit follows it, so "3e" and "3e+x" both read as 3.
    if (at(i) == u'e' || at(i) == u'E') {
        qsizetype k = i + 1;
        std::string exponent = "e";
        if (at(k) == u'+' || at(k) == u'-')
            exponent += char(at(k++));
        if (isDigit(at(k))) {
            while (isDigit(at(k)))
                exponent += char(at(k++));
            number += exponent;
        }
    }
    // Example: " -2.5e1x" builds "-2.5e1" and yields -25.
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc())
        return 0.0;
    return value;
}

} // namespace character
