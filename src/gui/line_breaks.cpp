#include "gui/line_breaks.h"

#include <QStringList>

namespace torineo {

namespace {

// Closing punctuation, iteration marks, the prolonged sound mark and small kana.
const QString NO_LINE_START = QStringLiteral(
    "、。，．,.・：；:;？！?!%％ー‐–〜～）］｝〕〉》」』】〙〗〟’”｠»)]}ヽヾゝゞ々〻"
    "ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
    "｡､｣･ｰｧｨｩｪｫｬｭｮｯ");
// Opening brackets.
const QString NO_LINE_END = QStringLiteral("（［｛〔〈《「『【〘〖〝‘“｟«([{｢");

bool isLatinWordPart(QChar c) { return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == '.' || c == '_'); }

// Whether a line may end before position `at` of `line` (0 < at < size).
bool breakAllowed(const QString& line, qsizetype at) {
    const QChar before = line[at - 1];
    const QChar after = line[at];
    if (after.isLowSurrogate()) return false;
    if (NO_LINE_START.contains(after) || NO_LINE_END.contains(before)) return false;
    return !(isLatinWordPart(before) && isLatinWordPart(after));
}

// The longest start of `line` that fits, at least one character.
qsizetype fittingLength(const QString& line, int maxWidth, const TextWidth& widthOf) {
    qsizetype length = 1;
    while (length < line.size() && widthOf(line.left(length + 1)) <= maxWidth) ++length;
    if (length < line.size() && line[length].isLowSurrogate()) ++length;
    return length;
}

// The last place at or before `at` where the rules allow a break; 0 for none.
qsizetype allowedBreak(const QString& line, qsizetype at) {
    while (at > 0 && !breakAllowed(line, at)) --at;
    return at;
}

// A last line of a single character and its punctuation ("い。") reads as a
// fragment: the break moves back to leave it this many characters.
constexpr qsizetype SHORTEST_LAST_LINE = 4;

bool isFragment(const QString& tail) {
    qsizetype content = tail.size();
    while (content > 0 && NO_LINE_START.contains(tail[content - 1])) --content;
    return content <= 1;
}

QStringList brokenLine(QString line, int maxWidth, const TextWidth& widthOf) {
    QStringList lines;
    while (line.size() > 1 && widthOf(line) > maxWidth) {
        const qsizetype fits = fittingLength(line, maxWidth, widthOf);
        if (fits >= line.size()) break;
        qsizetype at = allowedBreak(line, fits);
        if (at == 0) at = fits;  // no allowed place: break where it must
        if (widthOf(line.mid(at)) <= maxWidth && isFragment(line.mid(at))) {
            const qsizetype earlier = allowedBreak(line, line.size() - SHORTEST_LAST_LINE);
            if (earlier > 0 && widthOf(line.mid(earlier)) <= maxWidth) at = earlier;
        }
        QString head = line.left(at);
        while (head.endsWith(' ')) head.chop(1);
        lines << head;
        line = line.mid(at);
        while (line.startsWith(' ')) line.remove(0, 1);
    }
    lines << line;
    return lines;
}

}  // namespace

QString breakLines(const QString& text, int maxWidth, const TextWidth& widthOf) {
    QStringList result;
    for (const QString& line : text.split('\n')) result << brokenLine(line, maxWidth, widthOf);
    return result.join('\n');
}

}  // namespace torineo
