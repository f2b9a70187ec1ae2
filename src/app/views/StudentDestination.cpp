#include "app/views/StudentDestination.h"

#include "app/views/StudentLookup.h"
#include "ui/Symbol.h"
#include "ui/Theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

StudentDestination::StudentDestination(const StudentRoute& route, const ViewEnvironment& environment,
                                       QWidget* parent)
    : QWidget(parent)
    , m_route(route)
    , m_env(environment)
    , m_name(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 16);
    auto* back = new QPushButton(Symbol::icon(u"chevron.left", palette().color(QPalette::ButtonText)),
                                 QStringLiteral("Back"), this);
    back->setFlat(true);
    connect(back, &QPushButton::clicked, this, &StudentDestination::backRequested);
    layout->addWidget(back, 0, Qt::AlignLeft);
    layout->addStretch(1);
    QFont f = m_name->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    m_name->setFont(f);
    m_name->setTextFormat(Qt::PlainText);
    layout->addWidget(m_name, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    watchStudentChanges(m_env, this, [this] { refresh(); });
    refresh();
}

QString StudentDestination::shownText() const
{
    return m_name->text();
}

void StudentDestination::refresh()
{
    m_name->setText(studentDisplayName(m_env, m_route.id).value_or(QStringLiteral("Student not found")));
}
