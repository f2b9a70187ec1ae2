/*
 * Shows one student's advising matters as a column of matter cards under a heading with an "Add
 * matter" button and a toggle for closed matters. refresh rebuilds the column from
 * advisingTabMatters after every model change and every toggle flip. It reuses the card of any
 * matter still listed, so that card's own state survives. When the student exists but nothing is
 * listed, an empty state with its own add button fills the column.
 */
#include "students/views/AdvisingTab.h"

#include "matters/views/MatterCard.h"
#include "matters/views/MatterEditorView.h"
#include "model/Advising.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "students/StudentDetail.h"
#include "ui/PageColumn.h"
#include "ui/Symbol.h"
#include "ui/TabOrder.h"
#include "ui/Theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The header and the empty state both build their add button here, so the two share icon, tint and
// text; the icon colour is resolved against the given widget.
QPushButton* makeAddMatterButton(QWidget* context)
{
    return new QPushButton(Symbol::icon(u"plus", Theme::ink.resolve(context)), QStringLiteral("Add matter"));
}

} // namespace

StudentAdvisingView::StudentAdvisingView(ModelContext& context, QUuid studentId, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_studentId(studentId)
{
    QVBoxLayout* stack = PageColumn::makeIn(this).layout;

    auto* header = new QHBoxLayout;
    auto* heading = new QLabel(QStringLiteral("Advising matters & tasks"));
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    heading->setFont(font);
    heading->setWordWrap(true);
    header->addWidget(heading, 1);
    m_add = makeAddMatterButton(this);
    connect(m_add, &QPushButton::clicked, this, &StudentAdvisingView::addMatter);
    header->addWidget(m_add);
    stack->addLayout(header);

    m_includeClosed = new QCheckBox(QStringLiteral("Include resolved and cancelled matters"));
    stack->addWidget(m_includeClosed);
    connect(m_includeClosed, &QCheckBox::toggled, this, &StudentAdvisingView::refresh);

    // Only cards or the empty state go into this inner layout, which refresh empties and fills
    // again; the stretch after it keeps them at the top.
    m_list = new QVBoxLayout;
    m_list->setSpacing(20);
    stack->addLayout(m_list);
    stack->addStretch(1);

    // refresh runs once now to fill the list, and again after every change the model context
    // reports.
    connect(&m_context, &ModelContext::changed, this, &StudentAdvisingView::refresh);
    refresh();
}

bool StudentAdvisingView::includeClosed() const
{
    return m_includeClosed->isChecked();
}

void StudentAdvisingView::setIncludeClosed(bool include)
{
    m_includeClosed->setChecked(include);
}

QStringList StudentAdvisingView::listedMatterTitles() const
{
    return m_titles;
}

QList<MatterCard*> StudentAdvisingView::cards() const
{
    QList<MatterCard*> out;
    // Only layout items whose widget is a MatterCard are collected, so the empty state never
    // appears in the result.
    for (int i = 0; i < m_list->count(); ++i) {
        if (auto* card = qobject_cast<MatterCard*>(m_list->itemAt(i)->widget()))
            out.append(card);
    }
    return out;
}

QString StudentAdvisingView::emptyText() const
{
    // Every refresh resets m_emptyLabel to null and sets it only when it builds the empty state,
    // so this returns an empty string while cards are listed.
    return m_emptyLabel ? m_emptyLabel->text() : QString();
}

void StudentAdvisingView::addMatter()
{
    const Student* student = m_context.find<Student>(m_studentId);
    if (!student)
        return;
    // The guarded pointer turns null once the editor is destroyed; while the editor lives, another
    // click brings it forward instead of opening a second one.
    if (m_sheet) {
        m_sheet->raise();
        m_sheet->activateWindow();
        return;
    }
    m_sheet = openMatterEditor(this, m_context, student, nullptr, MatterCategory::other);
}

void StudentAdvisingView::refresh()
{
    // Cards are kept per matter (their open groups and sheets survive a change); the layout is
    // filled again in the order of the list.
    while (QLayoutItem* item = m_list->takeAt(0))
        delete item;
    // The old empty state is hidden at once and deleted later, because a fresh one is built below
    // whenever the list is still empty.
    if (m_empty) {
        m_empty->hide();
        m_empty->deleteLater();
    }
    m_empty = nullptr;
    m_emptyLabel = nullptr;
    m_titles.clear();
    const Student* student = m_context.find<Student>(m_studentId);
    const QList<AdvisingMatter*> matters =
        student ? advisingTabMatters(*student, includeClosed()) : QList<AdvisingMatter*>();
    // Example: cards exist for A and B, and the list now holds B and C. B's card is taken out of
    // m_cards and reused, and C gets a new card. A is left in m_cards, where the loop below hides
    // it and deletes it later. m_cards then becomes {B, C}.
    QHash<QUuid, MatterCard*> kept;
    for (const AdvisingMatter* matter : matters) {
        MatterCard* card = m_cards.take(matter->id());
        if (!card) {
            card = new MatterCard(m_context, matter->id(), false);
            connect(card, &MatterCard::rebuilt, this, &StudentAdvisingView::scheduleTabOrder);
        }
        kept.insert(matter->id(), card);
        m_titles.append(matter->title());
        m_list->addWidget(card);
        card->show();
    }
    for (MatterCard* card : std::as_const(m_cards)) {
        card->hide();
        card->deleteLater();
    }
    m_cards = kept;
    // With no student found, nothing is listed and no empty state is shown either.
    if (student && matters.isEmpty()) {
        m_empty = new QWidget;
        auto* layout = new QVBoxLayout(m_empty);
        layout->setContentsMargins(0, 40, 0, 40);
        layout->setSpacing(10);
        auto* icon = new QLabel;
        icon->setPixmap(Symbol::icon(u"tray", Theme::secondary(palette())).pixmap(48, 48));
        icon->setAlignment(Qt::AlignCenter);
        m_emptyLabel = new QLabel(advisingTabEmptyText(includeClosed()));
        QFont font = m_emptyLabel->font();
        font.setPointSizeF(font.pointSizeF() * 1.3);
        font.setBold(true);
        m_emptyLabel->setFont(font);
        m_emptyLabel->setAlignment(Qt::AlignCenter);
        layout->addWidget(icon);
        layout->addWidget(m_emptyLabel);
        QPushButton* add = makeAddMatterButton(this);
        connect(add, &QPushButton::clicked, this, &StudentAdvisingView::addMatter);
        layout->addWidget(add, 0, Qt::AlignHCenter);
        m_list->addWidget(m_empty);
    }
    scheduleTabOrder();
}

void StudentAdvisingView::scheduleTabOrder()
{
    setTabOrderFromLayoutsSoon(this);
}
