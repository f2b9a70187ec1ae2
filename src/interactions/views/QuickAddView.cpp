#include "interactions/views/QuickAddView.h"
#include "model/TextLimits.h"
#include "ui/TextCap.h"

#include "interactions/InteractionEditing.h"
#include "interactions/QuickAddStudents.h"
#include "interactions/views/FormParts.h"
#include "model/ModelContext.h"
#include "model/Student.h"
#include "ui/DisplayText.h"
#include "ui/ErrorRow.h"
#include "ui/FocusRing.h"
#include "ui/FormSection.h"
#include "ui/LazyCardList.h"
#include "ui/TallLayout.h"
#include "ui/TypeScale.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

using namespace InteractionForm;

namespace {

const QString errorPrefix = QStringLiteral("Unable to save interaction. ");
constexpr int maximumResultsHeight = 150;

// The student card: the name and, below it when there is one, the e-mail address.
void fillCard(QVBoxLayout* card, const Student& student)
{
    auto* name = new QLabel(displayText(student.fullName()));
    name->setTextFormat(Qt::PlainText);
    card->addWidget(name);
    if (!student.hvEmailAddress().isEmpty())
        card->addWidget(caption(student.hvEmailAddress()));
}

// A search result: a plain button whose label is the student card across the full width. It is
// no Tab stop of its own: the arrow keys reach it from the search field, and Return or Space
// chooses it (Return goes to the row, not to the form's Save).
class StudentResultButton : public QPushButton {
public:
    StudentResultButton(const Student& student, QWidget* parent = nullptr)
        : QPushButton(parent)
        , m_id(student.id())
        , m_name(student.fullName())
        , m_email(student.hvEmailAddress())
    {
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::ClickFocus);
        setAccessibleName(student.fullName());
        auto* card = new QVBoxLayout(this);
        card->setContentsMargins(4, 4, 4, 4);
        card->setSpacing(0);
        fillCard(card, student);
        for (QLabel* label : findChildren<QLabel*>())
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QUuid studentID() const { return m_id; }
    // Whether the card still shows the student as the record stands.
    bool shows(const Student& student) const
    {
        return student.fullName() == m_name && student.hvEmailAddress() == m_email;
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }
    QSize minimumSizeHint() const override { return layout()->minimumSize(); }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride && isChooseKey(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        return QPushButton::event(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        if (!underMouse() && !hasFocus())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::subtleFill(palette()));
        p.drawRoundedRect(rect(), 6, 6);
        FocusRing::paintFor(&p, this, rect(), 6);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QPushButton::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QPushButton::focusOutEvent(event);
        update();
    }

private:
    static bool isChooseKey(const QKeyEvent* key)
    {
        return key->modifiers() == Qt::NoModifier &&
               (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space);
    }

    QUuid m_id;
    QString m_name;
    QString m_email;
};

} // namespace

QuickAddView::QuickAddView(ModelContext* context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_title(new QLineEdit)
    , m_description(new GrowingTextEdit(3, 6))
    , m_noStudents(secondary(QStringLiteral(
          "No active students are available. Add a student with a currently enrolled status first.")))
    , m_studentArea(new QWidget)
    , m_picker(new QComboBox)
    , m_chosenRow(new QWidget)
    , m_chosenName(new QLabel)
    , m_chosenEmail(caption(QString()))
    , m_change(new QPushButton(QStringLiteral("Change")))
    , m_searchBlock(new QWidget)
    , m_search(new QLineEdit)
    , m_results(new QScrollArea)
    , m_resultPage(new QWidget)
    , m_rows(new LazyCardList([this](const QUuid& id) -> QWidget* {
        const Student* student = m_matches.value(id);
        if (!student)
            return new QWidget; // no longer a match: an empty row until the list drops it
        auto* row = new StudentResultButton(*student);
        // Choosing a row keeps the search text.
        connect(row, &QPushButton::clicked, this, [this, id] {
            setSelectedStudentID(id);
            moveFocusAfterChoice();
        });
        row->installEventFilter(this);
        return row;
    }))
    , m_noMatches(secondary(QStringLiteral("No matching active students.")))
    , m_error(new ErrorRow)
    , m_cancel(new QPushButton(QStringLiteral("Cancel")))
    , m_save(new QPushButton(QStringLiteral("Save")))
{
    setMinimumSize(460, 380);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    QLabel* title = heading(QStringLiteral("Quick Add"));
    title->setContentsMargins(20, 18, 20, 0);
    stack->addWidget(title);

    // The form: one section without a header, with the footer below it.
    auto* formArea = new QWidget;
    auto* formLayout = new QVBoxLayout(formArea);
    formLayout->setContentsMargins(20, 12, 20, 12);
    auto* section = new QGroupBox;
    auto* fields = new QFormLayout(section);
    fields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    capTextLength(m_title, textLimit(RecordType::Interaction, "subject"));
    capTextLength(m_description, textLimit(RecordType::Interaction, "notes"));
    m_title->setPlaceholderText(QStringLiteral("Title"));
    m_title->setAccessibleName(QStringLiteral("Title"));
    fields->addRow(QStringLiteral("Title"), m_title);
    // The description takes the room the window has to spare (still 3 to 6 lines).
    m_description->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_description->setPlaceholderText(QStringLiteral("Description"));
    m_description->setAccessibleName(QStringLiteral("Description"));
    fields->addRow(QStringLiteral("Description"), m_description);

    // The student area: the note when nobody can be chosen; otherwise the picker and either
    // the chosen student or the search.
    m_noStudents->setObjectName(QStringLiteral("noActiveStudents"));
    QFont callout = m_noStudents->font();
    callout.setPointSizeF(callout.pointSizeF() * 0.95);
    m_noStudents->setFont(callout);
    fields->addRow(m_noStudents);

    auto* area = new QVBoxLayout(m_studentArea);
    area->setContentsMargins(0, 0, 0, 0);
    auto* pickerRow = new QFormLayout;
    pickerRow->setContentsMargins(0, 0, 0, 0);
    m_picker->setAccessibleName(QStringLiteral("Student"));
    pickerRow->addRow(QStringLiteral("Student"), m_picker);
    area->addLayout(pickerRow);

    auto* chosen = new QHBoxLayout(m_chosenRow);
    chosen->setContentsMargins(0, 0, 0, 0);
    auto* card = new QVBoxLayout;
    card->setSpacing(0);
    m_chosenName->setTextFormat(Qt::PlainText);
    card->addWidget(m_chosenName);
    card->addWidget(m_chosenEmail);
    chosen->addLayout(card);
    chosen->addStretch(1);
    chosen->addWidget(m_change);
    area->addWidget(m_chosenRow);

    auto* search = new QVBoxLayout(m_searchBlock);
    search->setContentsMargins(0, 0, 0, 0);
    search->setSpacing(8);
    m_search->setPlaceholderText(QStringLiteral("Search students by name, email, or ID"));
    m_search->setAccessibleName(QStringLiteral("Search students"));
    m_search->setClearButtonEnabled(true);
    search->addWidget(m_search);
    // Rows are built for the area's 150 points from wherever it is scrolled to, so that the
    // rows it shows are measured whatever height it has at the moment.
    m_rows->setSpacing(4);
    m_rows->setOverscan(maximumResultsHeight / 2, maximumResultsHeight);
    auto* page = new TallLayout(Qt::Vertical, m_resultPage);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_rows);
    m_resultPage->installEventFilter(this);
    connect(m_rows, &LazyCardList::rowsBuilt, this, &QuickAddView::orderRows);
    m_results->setWidget(m_resultPage);
    m_results->setWidgetResizable(true);
    m_results->setFrameShape(QFrame::NoFrame);
    m_results->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows take the keyboard, not the area around them.
    m_results->setFocusPolicy(Qt::NoFocus);
    m_search->installEventFilter(this);
    search->addWidget(m_results);
    search->addWidget(m_noMatches);
    area->addWidget(m_searchBlock);
    fields->addRow(m_studentArea);
    // The fields of every section start at one line.
    FormSection::keepLabelColumnsAligned(this);

    // The section grows (through the description) up to its largest useful height; any height
    // left over falls below the footer text, never between the fields.
    fields->setSizeConstraint(QLayout::SetMinAndMaxSize);
    m_studentArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    formLayout->addWidget(section, 1);
    formLayout->addWidget(caption(
        QStringLiteral("Creates an interaction on the selected student's timeline. Record the outcome, "
                       "kind, direction, and links later from the student's Interactions tab.")));
    formLayout->addStretch(0);
    stack->addWidget(formArea, 1);

    m_error->setContentsMargins(20, 0, 20, 8);
    m_error->hide();
    stack->addWidget(m_error);
    stack->addWidget(TypeScale::divider());

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 16, 16, 16);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    stack->addLayout(buttons);
    m_save->setDefault(true);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &QuickAddView::cancel);
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* submit = new QShortcut(QKeySequence(key), this);
        submit->setContext(Qt::WidgetWithChildrenShortcut);
        // A disabled Save ignores its shortcut too.
        connect(submit, &QShortcut::activated, this, [this] {
            if (m_save->isEnabled())
                save();
        });
    }

    connect(m_cancel, &QPushButton::clicked, this, &QuickAddView::cancel);
    connect(m_save, &QPushButton::clicked, this, &QuickAddView::save);
    connect(m_title, &QLineEdit::textChanged, this, [this] { m_save->setEnabled(canSave()); });
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        const QVariant data = m_picker->itemData(index);
        // "Select a student" returns to the search and keeps its text.
        setSelectedStudentID(data.isValid() ? std::optional(data.toUuid()) : std::nullopt);
    });
    connect(m_change, &QPushButton::clicked, this, [this] {
        m_search->clear();
        setSelectedStudentID(std::nullopt);
    });
    connect(m_search, &QLineEdit::textChanged, this, &QuickAddView::refresh);
    if (m_context)
        connect(m_context, &ModelContext::changed, this, &QuickAddView::refresh);

    refresh();
}

QList<Student*> QuickAddView::activeStudents() const
{
    if (!m_context)
        return {};
    const quint64 stamp = m_context->changeCount(RecordType::Student);
    if (m_activeStamp != stamp) {
        m_active = quickAddActiveStudents(*m_context);
        m_activeStamp = stamp;
    }
    return m_active;
}

bool QuickAddView::canSave() const
{
    return quickAddCanSave(m_selectedStudentID, m_title->text());
}

bool QuickAddView::holdsTypedText() const
{
    return !m_title->text().isEmpty() || !m_description->toPlainText().isEmpty();
}

void QuickAddView::setSelectedStudentID(std::optional<QUuid> id)
{
    m_selectedStudentID = id;
    refresh();
}

QList<QPushButton*> QuickAddView::resultButtons() const
{
    QList<QPushButton*> buttons;
    for (QWidget* row : m_rows->builtWidgets()) {
        if (auto* button = dynamic_cast<StudentResultButton*>(row))
            buttons.append(button);
    }
    return buttons;
}

void QuickAddView::refresh()
{
    const QList<Student*> active = activeStudents();
    const bool none = active.isEmpty();
    m_noStudents->setVisible(none);
    m_studentArea->setVisible(!none);
    if (!none) {
        refreshPicker(active);
        const auto chosen = std::find_if(active.cbegin(), active.cend(), [this](const Student* s) {
            return m_selectedStudentID && s->id() == *m_selectedStudentID;
        });
        const bool isChosen = chosen != active.cend();
        m_chosenRow->setVisible(isChosen);
        m_searchBlock->setVisible(!isChosen);
        if (isChosen) {
            m_chosenName->setText(displayText((*chosen)->fullName()));
            m_chosenEmail->setText((*chosen)->hvEmailAddress());
            m_chosenEmail->setVisible(!(*chosen)->hvEmailAddress().isEmpty());
        } else {
            refreshResults(active);
        }
    }
    m_save->setEnabled(canSave());
}

void QuickAddView::refreshPicker(const QList<Student*>& active)
{
    const QSignalBlocker blocker(m_picker);
    // Filled again only when the students may have changed, not for a key typed in the search.
    if (m_pickerStamp != m_activeStamp) {
        m_picker->clear();
        m_picker->addItem(QStringLiteral("Select a student"));
        for (const Student* student : active)
            m_picker->addItem(student->fullName(), student->id());
        m_pickerStamp = m_activeStamp;
    }
    const auto chosen = std::find_if(active.cbegin(), active.cend(), [this](const Student* s) {
        return m_selectedStudentID && s->id() == *m_selectedStudentID;
    });
    m_picker->setCurrentIndex(chosen == active.cend() ? 0 : int(chosen - active.cbegin()) + 1);
}

void QuickAddView::refreshResults(const QList<Student*>& active)
{
    const QString search = m_search->text();
    const bool searching = !search.trimmed().isEmpty();
    const QList<Student*> matches = quickAddMatches(active, search);
    QList<QUuid> keys;
    keys.reserve(matches.size());
    m_matches.clear();
    m_matches.reserve(matches.size());
    for (Student* student : matches) {
        keys.append(student->id());
        m_matches.insert(student->id(), student);
    }
    // A built row whose student was renamed elsewhere is built again; the list keeps the others.
    for (QPushButton* row : resultButtons()) {
        const auto* result = static_cast<StudentResultButton*>(row);
        if (const Student* student = m_matches.value(result->studentID());
            student && !result->shows(*student))
            m_rows->reload(result->studentID());
    }
    m_rows->setKeys(keys);
    m_results->setVisible(searching && !matches.isEmpty());
    m_noMatches->setVisible(searching && matches.isEmpty());
    fitResults();
}

void QuickAddView::fitResults()
{
    // The list is as tall as its rows, up to 150 points; beyond that it scrolls. (A scroll area's
    // own size hint would keep the height of its first, empty content.) The rows of the first
    // 150 points are always built, so the height is measured, never estimated, below the limit.
    m_results->setFixedHeight(std::min(maximumResultsHeight, m_rows->sizeHint().height()));
}

void QuickAddView::orderRows()
{
    // Right after the search field in the focus chain, so Tab and Shift+Tab leave a row for the
    // controls around the search.
    QWidget* previous = m_search;
    for (QPushButton* row : resultButtons()) {
        QWidget::setTabOrder(previous, row);
        previous = row;
    }
}

bool QuickAddView::eventFilter(QObject* watched, QEvent* event)
{
    // The list's height changed (rows measured, or the results replaced).
    if (watched == m_resultPage && event->type() == QEvent::LayoutRequest)
        fitResults();
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Down && key != Qt::Key_Up)
        return QWidget::eventFilter(watched, event);
    if (watched == m_search) {
        if (key == Qt::Key_Down && m_results->isVisible() && m_rows->count() > 0) {
            focusRow(0);
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    const auto* row = dynamic_cast<StudentResultButton*>(watched);
    const qsizetype index = row ? m_rows->keys().indexOf(row->studentID()) : -1;
    if (index < 0)
        return QWidget::eventFilter(watched, event);
    if (key == Qt::Key_Down && index + 1 < m_rows->count())
        focusRow(index + 1);
    else if (key == Qt::Key_Up && index > 0)
        focusRow(index - 1);
    else if (key == Qt::Key_Up)
        m_search->setFocus(Qt::OtherFocusReason);
    return true;
}

void QuickAddView::focusRow(qsizetype index)
{
    // Built (and scrolled to) as it is reached.
    if (QWidget* row = m_rows->scrollTo(m_rows->keys().at(index))) {
        orderRows();
        row->setFocus(Qt::OtherFocusReason);
    }
}

void QuickAddView::moveFocusAfterChoice()
{
    // The title still to write, or else Save; never a field with its text selected, where the
    // next key would replace it.
    if (m_title->text().trimmed().isEmpty()) {
        m_title->setFocus(Qt::OtherFocusReason);
        m_title->deselect();
    } else {
        m_save->setFocus(Qt::OtherFocusReason);
    }
}

void QuickAddView::showError()
{
    m_error->setVisible(m_errorMessage.has_value());
    m_error->setText(m_errorMessage ? errorPrefix + *m_errorMessage : QString());
}

void QuickAddView::save()
{
    m_errorMessage.reset();
    showError();
    if (!m_selectedStudentID) {
        m_errorMessage = QStringLiteral("Select a student.");
        showError();
        return;
    }
    InteractionDraft draft = InteractionDraft::forNew(QDateTime::currentDateTime());
    draft.subject = m_title->text();
    draft.notes = m_description->toPlainText();
    const auto saved =
        m_context ? saveInteraction(*m_context, draft, *m_selectedStudentID, QDateTime::currentDateTime())
                  : Result<void, SaveError>(fail(SaveError(
                        InteractionEditingError{InteractionEditingError::Kind::unavailableStudent}.text())));
    if (!saved) {
        m_errorMessage = saved.error().text();
        showError();
        return;
    }
    reset();
    emit closeRequested();
}

void QuickAddView::cancel()
{
    reset();
    emit closeRequested();
}

void QuickAddView::reset()
{
    m_title->clear();
    m_description->clear();
    m_search->clear();
    m_errorMessage.reset();
    showError();
    setSelectedStudentID(std::nullopt);
}

void QuickAddView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_title->setFocus(Qt::OtherFocusReason);
}
