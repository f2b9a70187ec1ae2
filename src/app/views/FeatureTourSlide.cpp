/*
 * Describes each of the ten tour slides: a fixed paging order and, for each slide, a title, a
 * symbol name, a paragraph of detail and a tint colour. The tour view asks for the ordered list,
 * indexes it by its page number and passes the chosen slide to the four lookups to build that
 * page. Each lookup is a plain switch with no state. Only the list is built once and then kept.
 */
#include "app/views/FeatureTourSlide.h"

// Returns a reference to a list built on the first call and kept for the program's run, so callers
// may hold the reference. Its order is the paging order and matches the enum's, so position i
// holds the slide whose raw value is i.
const QList<FeatureTourSlide>& allFeatureTourSlides()
{
    using S = FeatureTourSlide;
    static const QList<S> slides{S::welcome,          S::dashboard,   S::students,         S::needsContact,
                                 S::tracker,          S::partners,    S::practicaPlanning, S::catalog,
                                 S::academicCalendar, S::importExport};
    return slides;
}

QString slideTitle(FeatureTourSlide slide)
{
    switch (slide) {
    case FeatureTourSlide::welcome:
        return QStringLiteral("Lumaro");
    case FeatureTourSlide::dashboard:
        return QStringLiteral("Dashboard");
    case FeatureTourSlide::students:
        return QStringLiteral("Students");
    case FeatureTourSlide::needsContact:
        return QStringLiteral("Needs Contact");
    case FeatureTourSlide::tracker:
        return QStringLiteral("Tracker");
    case FeatureTourSlide::partners:
        return QStringLiteral("Partners");
    case FeatureTourSlide::practicaPlanning:
        return QStringLiteral("Practica Planning");
    case FeatureTourSlide::catalog:
        return QStringLiteral("Catalog");
    case FeatureTourSlide::academicCalendar:
        return QStringLiteral("Academic Calendar");
    case FeatureTourSlide::importExport:
        return QStringLiteral("Import & Export");
    }
    // Every enumerator is covered above, so this empty string is reached only by a value outside
    // them, such as an integer cast to the enum.
    return {};
}

QString slideSystemImage(FeatureTourSlide slide)
{
    switch (slide) {
    // Welcome shares the dashboard's gauge symbol. The tour view never asks for welcome's symbol,
    // because it draws a title picture for that slide instead.
    case FeatureTourSlide::welcome:
    case FeatureTourSlide::dashboard:
        return QStringLiteral("gauge.with.dots.needle.33percent");
    case FeatureTourSlide::students:
        return QStringLiteral("person.2");
    case FeatureTourSlide::needsContact:
        return QStringLiteral("bell.badge");
    case FeatureTourSlide::tracker:
        return QStringLiteral("checklist");
    case FeatureTourSlide::partners:
        return QStringLiteral("building.2");
    case FeatureTourSlide::practicaPlanning:
        return QStringLiteral("rectangle.3.group");
    case FeatureTourSlide::catalog:
        return QStringLiteral("books.vertical");
    case FeatureTourSlide::academicCalendar:
        return QStringLiteral("calendar");
    case FeatureTourSlide::importExport:
        return QStringLiteral("arrow.up.arrow.down");
    }
    return {};
}

// Plain text. The slide view escapes it before placing it in rich-text markup, so characters such
// as & may appear here as they are.
QString slideDetail(FeatureTourSlide slide)
{
    switch (slide) {
    case FeatureTourSlide::welcome:
        return QStringLiteral(
            "A quick tour of your advising workspace. Use Next to explore each screen, or close this "
            "window to jump straight in.");
    case FeatureTourSlide::dashboard:
        return QStringLiteral(
            "Your at-a-glance caseload: overdue contacts, upcoming deadlines, and unresolved matters. "
            "Filter by campus and status to focus.");
    case FeatureTourSlide::students:
        return QStringLiteral(
            "Find, add, and review students. Each profile brings together details, course history, "
            "tasks, interactions, and a visual degree audit.");
    case FeatureTourSlide::needsContact:
        return QStringLiteral(
            "Students with no qualifying contact for longer than your threshold are flagged here so "
            "nobody slips through.");
    case FeatureTourSlide::tracker:
        return QStringLiteral(
            "Track advising matters and tasks from open to resolved, with statuses, due dates, and "
            "responsible people.");
    case FeatureTourSlide::partners:
        return QStringLiteral(
            "Keep community organizations and placement contacts in one place, linked to placement plans.");
    case FeatureTourSlide::practicaPlanning:
        return QStringLiteral(
            "Plan capstone, co-op, and practicum placements: target terms, interests, partners, and "
            "dated conversations.");
    case FeatureTourSlide::catalog:
        return QStringLiteral(
            "Register the course catalog and map courses to degree requirements for accurate audits.");
    case FeatureTourSlide::academicCalendar:
        return QStringLiteral(
            "Import the official academic calendar to see key dates alongside your caseload.");
    case FeatureTourSlide::importExport:
        return QStringLiteral(
            "Import your caseload from CSV and export a complete backup without losing data.");
    }
    return {};
}

Theme::Color slideTint(FeatureTourSlide slide)
{
    switch (slide) {
    case FeatureTourSlide::needsContact:
        return Theme::berry;
    case FeatureTourSlide::tracker:
        return Theme::blue;
    case FeatureTourSlide::importExport:
        return Theme::green;
    // Three slides get their own colour, and this branch gives teal to the other seven. That
    // includes welcome, whose tint the tour view never uses.
    default:
        return Theme::teal;
    }
}
