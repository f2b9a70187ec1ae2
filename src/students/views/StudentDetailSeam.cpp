#include "students/views/StudentDetailSeam.h"

#include "model/ModelContext.h"
#include "model/Student.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Shows the student's name until the full detail screen is wired in; follows the store.
class StudentNameCard : public QWidget {
public:
    StudentNameCard(ModelContext& context, const QUuid& id, QWidget* parent)
        : QWidget(parent)
        , m_context(context)
        , m_id(id)
        , m_name(new QLabel(this))
    {
        setObjectName(QStringLiteral("studentDetail"));
        auto* layout = new QVBoxLayout(this);
        layout->addStretch(1);
        QFont f = m_name->font();
        f.setPointSizeF(f.pointSizeF() * 1.6);
        f.setBold(true);
        m_name->setFont(f);
        m_name->setTextFormat(Qt::PlainText);
        m_name->setObjectName(QStringLiteral("studentName"));
        layout->addWidget(m_name, 0, Qt::AlignHCenter);
        layout->addStretch(1);
        QObject::connect(&context, &ModelContext::changed, this, [this] { refresh(); });
        refresh();
    }

private:
    void refresh()
    {
        if (const Student* s = m_context.find<Student>(m_id))
            m_name->setText(s->fullName());
    }

    ModelContext& m_context;
    QUuid m_id;
    QLabel* m_name;
};

} // namespace

QWidget* makeStudentDetailView(ModelContext& context, AppNavigation& navigation, const QUuid& id,
                               QWidget* parent)
{
    Q_UNUSED(navigation);
    return new StudentNameCard(context, id, parent);
}

bool studentEditorAvailable()
{
    return false;
}

void openStudentEditorSheet(QWidget* parent, ModelContext& context, std::optional<QUuid> studentId,
                            std::function<void(const QUuid&)> onSaved)
{
    Q_UNUSED(parent);
    Q_UNUSED(context);
    Q_UNUSED(studentId);
    Q_UNUSED(onSaved);
}
