#pragma once

// Reads a written .docx back: its parts, and the body and header as plain structures.

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tervalis::testing {

struct ReadRun {
    QString text;  // line breaks as "\n"
    bool bold = false;
    int half_points = 0;  // 0: not set
};

struct ReadPicture {
    QString embed;
    qint64 cx = 0;
    qint64 cy = 0;
    int id = 0;
};

struct ReadParagraph {
    QString style;  // style id, empty for Normal
    QString alignment;
    qint64 indent = -1;  // twips, -1: not set
    std::vector<ReadRun> runs;
    std::vector<ReadPicture> pictures;

    QString text() const;
};

struct ReadCell {
    std::vector<ReadParagraph> paragraphs;
    QString merge;  // "", "restart" or "continue"
    qint64 width = 0;

    // The paragraphs' texts joined by "|".
    QString text() const;
};

struct ReadTable {
    QString style;
    std::vector<qint64> grid;
    std::vector<std::vector<ReadCell>> rows;
    // Per row: repeated at the top of each page (w:tblHeader), kept from breaking (w:cantSplit).
    std::vector<bool> header;
    std::vector<bool> cant_split;
};

struct ReadBlock {
    bool is_table = false;
    ReadParagraph paragraph;
    ReadTable table;
};

struct ReadDocument {
    QMap<QString, QByteArray> parts;  // every entry of the package
    std::vector<ReadBlock> body;
    std::vector<ReadBlock> header;
    QString section;  // "pgSz w h; pgMar top right bottom left"

    // One line per body block: a paragraph's text ("<picture W x H mm>" for a picture), or
    // "<table R x C>".
    QStringList outline() const;
    std::vector<const ReadTable*> tables() const;
};

// Reads the package; fails the current test (and returns what it has) where it cannot.
ReadDocument read_docx(const QString& path);

// Checks the package: every part parses, every part has a content type, every relationship
// target and every r:embed resolves, drawing ids are unique. Empty when all holds.
QStringList package_problems(const ReadDocument& document);

// What python-docx reads of each file (docx_summary.py), keyed by path; nullopt when python-docx
// is not installed. Fails the current test where the reader fails.
std::optional<QJsonObject> python_docx_summaries(const QStringList& paths);

}  // namespace tervalis::testing
