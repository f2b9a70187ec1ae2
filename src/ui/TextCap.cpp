#include "ui/TextCap.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <limits>

namespace {

// Removes what the last change added beyond the limit, from the end of the added text.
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
                         const qsizetype excess = std::min<qsizetype>(length - limit, added);
                         if (excess <= 0)
                             return;
                         *trimming = true;
                         QTextCursor cursor(guarded);
                         cursor.setPosition(int(position + added - excess));
                         cursor.setPosition(int(position + added), QTextCursor::KeepAnchor);
                         cursor.removeSelectedText();
                         *trimming = false;
                     });
}

} // namespace

void capTextLength(QLineEdit* field, qsizetype limit)
{
    field->setMaxLength(int(std::min<qsizetype>(limit, std::numeric_limits<int>::max())));
}

void capTextLength(QPlainTextEdit* box, qsizetype limit)
{
    capDocument(box->document(), limit);
}

void capTextLength(QTextEdit* box, qsizetype limit)
{
    capDocument(box->document(), limit);
}
