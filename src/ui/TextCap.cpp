#include "ui/TextCap.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QValidator>

#include <limits>

namespace {

// A line field's maximum length counts UTF-16 code units, so a paste or a typed character that it
// cuts may keep the first half of a character outside the Basic Multilingual Plane (an emoji),
// which the store cannot hold. This takes such a half out again, so the cut falls before the whole
// character. Every text is acceptable otherwise.
class WholeCharacters final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& text, int& position) const override
    {
        for (qsizetype i = text.size() - 1; i >= 0; --i) {
            const bool paired = i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
            if (text.at(i).isHighSurrogate() && !paired) {
                text.remove(i, 1);
                if (position > i)
                    --position;
            }
        }
        return Acceptable;
    }
};

// Removes what the last change added beyond the limit, from the end of the added text, and never
// half a character.
void capDocument(QTextDocument* document, qsizetype limit)
{
    auto trimming = std::make_shared<bool>(false);
    QPointer<QTextDocument> guarded(document);
    QObject::connect(document, &QTextDocument::contentsChange, document,
                     [guarded, limit, trimming](int position, int, int added) {
                         if (!guarded || *trimming)
                             return;
                         // characterCount() counts the closing paragraph separator too.
                         const qsizetype length = guarded->characterCount() - 1;
                         if (length <= limit)
                             return;
                         // A change that replaces the whole text (select all, then paste) reports the closing
                         // separator as added as well, one past the end of the text.
                         const qsizetype end = std::min<qsizetype>(qsizetype(position) + added, length);
                         qsizetype start = end - std::min<qsizetype>(length - limit, end - position);
                         if (start >= end)
                             return;
                         if (start > position && guarded->characterAt(int(start)).isLowSurrogate() &&
                             guarded->characterAt(int(start - 1)).isHighSurrogate())
                             --start;
                         *trimming = true;
                         QTextCursor cursor(guarded);
                         cursor.setPosition(int(start));
                         cursor.setPosition(int(end), QTextCursor::KeepAnchor);
                         cursor.removeSelectedText();
                         *trimming = false;
                     });
}

} // namespace

void capTextLength(QLineEdit* field, qsizetype limit)
{
    field->setMaxLength(int(std::min<qsizetype>(limit, std::numeric_limits<int>::max())));
    field->setValidator(new WholeCharacters(field));
}

void capTextLength(QPlainTextEdit* box, qsizetype limit)
{
    capDocument(box->document(), limit);
}

void capTextLength(QTextEdit* box, qsizetype limit)
{
    capDocument(box->document(), limit);
}
