#include "students/views/AdvisingTab.h"

#include "model/Advising.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "students/StudentDetail.h"
#include "students/StudentOverview.h"
#include "ui/FlowLayout.h"
#include "ui/PageColumn.h"
#include "ui/StatusBadge.h"
#include "ui/SurfaceCard.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The matter editor is not part of this build yet: "Add matter" stays visible but disabled.
constexpr bool matterEditorAvailable = false;

QPushButton* makeAddMatterButton(QWidget* context)
{
    auto* button =
        new QPushButton(Symbol::icon(u"plus", Theme::ink.resolve(context)), QStringLiteral("Add matter"));
    button->setEnabled(matterEditorAvailable);
    if (!matterEditorAvailable)
        button->setToolTip(QStringLiteral("Adding matters is not available yet."));
    return button;
}

Theme::Color statusColor(MatterStatus status)
{
    switch (status) {
    case MatterStatus::open:
        return Theme::teal;
    case MatterStatus::inProgress:
        return Theme::blue;
    case MatterStatus::waiting:
        return Theme::amber;
    case MatterStatus::resolved:
        return Theme::green;
    case MatterStatus::cancelled:
        break;
    }
    return Theme::Color{0x6B7280, 0x9CA3AF};
}

// The card of one matter: its title, status and category, the day it was opened and its open
// tasks. (The matter screens' own card, with its actions, takes this place once it exists.)
QWidget* matterCard(const AdvisingMatter& matter)
{
    auto* card = new SurfaceCard(
        matter.title().isEmpty() ? QStringLiteral("Untitled matter") : matter.title(), std::nullopt, 16);
    // The badges and the opening day wrap onto a second line in a narrow pane.
    auto* badges = new QWidget;
    auto* row = new FlowLayout(8, 6, badges);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new StatusBadge(title(matter.status()), statusColor(matter.status())));
    row->addWidget(new StatusBadge(title(matter.category()), Theme::berry));
    auto* opened = new QLabel(QStringLiteral("Opened ") + shortDateText(matter.openedDate()));
    QPalette palette = opened->palette();
    palette.setColor(QPalette::WindowText, Theme::secondary(palette));
    opened->setPalette(palette);
    row->addWidget(opened);
    card->addContent(badges);
    if (!matter.summary().isEmpty()) {
        auto* summary = new QLabel(matter.summary());
        summary->setWordWrap(true);
        summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
        card->addContent(summary);
    }
    int open = 0;
    for (const AdvisingTask* task : matter.tasks()) {
        if (!task->isDeleted() && task->status() != TaskStatus::done &&
            task->status() != TaskStatus::cancelled)
            ++open;
    }
    if (open > 0) {
        auto* tasks =
            new QLabel(open == 1 ? QStringLiteral("1 open task") : QStringLiteral("%1 open tasks").arg(open));
        QPalette p = tasks->palette();
        p.setColor(QPalette::WindowText, Theme::secondary(p));
        tasks->setPalette(p);
        card->addContent(tasks);
    }
    return card;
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
    header->addWidget(m_add);
    stack->addLayout(header);

    m_includeClosed = new QCheckBox(QStringLiteral("Include resolved and cancelled matters"));
    stack->addWidget(m_includeClosed);
    connect(m_includeClosed, &QCheckBox::toggled, this, &StudentAdvisingView::refresh);

    m_list = new QVBoxLayout;
    m_list->setSpacing(20);
    stack->addLayout(m_list);
    stack->addStretch(1);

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

QString StudentAdvisingView::emptyText() const
{
    return m_emptyLabel ? m_emptyLabel->text() : QString();
}

void StudentAdvisingView::refresh()
{
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    m_empty = nullptr;
    m_emptyLabel = nullptr;
    m_titles.clear();
    const Student* student = m_context.find<Student>(m_studentId);
    if (!student)
        return;
    const QList<AdvisingMatter*> matters = advisingTabMatters(*student, includeClosed());
    if (matters.isEmpty()) {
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
        layout->addWidget(makeAddMatterButton(this), 0, Qt::AlignHCenter);
        m_list->addWidget(m_empty);
        return;
    }
    for (const AdvisingMatter* matter : matters) {
        m_titles.append(matter->title());
        m_list->addWidget(matterCard(*matter));
    }
}
