#pragma once

// The longest text each stored field may hold, in characters (UTF-16 code units). One table
// serves every way a text reaches the store: the importers refuse a longer cell, the editors
// stop input at the limit, and ModelContext::save refuses a record whose new or changed text is
// longer (whatever path set it). So whatever can be saved, the export writes and the import
// reads back whole.
//
// Two sizes serve nearly every field: short texts (names, titles, terms, codes) and long texts
// (notes, descriptions, summaries, steps). A text the application builds from other fields has a
// limit that holds the longest text it can build: the display name joins a given name and a last
// name with one space.

#include "model/Record.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <span>
#include <string_view>

inline constexpr qsizetype maxShortTextLength = 10'000;
inline constexpr qsizetype maxLongTextLength = 1'048'576;
// A preferred (else first) name, one space and a last name.
inline constexpr qsizetype maxDisplayNameLength = 2 * maxShortTextLength + 1;

struct TextFieldLimit {
    RecordType type;
    std::string_view property; // the record's property, as the store names its column
    std::string_view label;    // the field as the user knows it (UTF-8)
    qsizetype limit;
};

namespace textlimits {
inline constexpr qsizetype S = maxShortTextLength;
inline constexpr qsizetype L = maxLongTextLength;
using T = RecordType;

inline constexpr TextFieldLimit table[] = {
    {T::Student, "msItemID", "Microsoft Item ID", S},
    {T::Student, "title", "HVID", S},
    {T::Student, "firstName", "First Name", S},
    {T::Student, "lastName", "Last Name", S},
    {T::Student, "hvEmailAddress", "HV Email Address", S},
    {T::Student, "startTerm", "Start Term", S},
    {T::Student, "location", "Location", S},
    {T::Student, "studentStatus", "Student Status", S},
    {T::Student, "reasonForWithdrawal", "Reason for Withdrawal", L},
    {T::Student, "coursesTaken", "Courses Taken", L},
    {T::Student, "displayName", "Display Name", maxDisplayNameLength},
    {T::Student, "firstSemester", "First Semester", S},
    {T::Student, "preferredName", "Preferred Name", S},
    {T::Student, "supportRequested", "Support Requested", L},
    {T::Student, "msCreatedBy", "Created By", S},
    {T::Student, "msModifiedBy", "Modified By", S},
    {T::Student, "catalogYear", "Catalog Year", S},
    {T::Student, "concentration", "Concentration", S},
    {T::Student, "timelineReviewReason", "Timeline Review", L},
    {T::Student, "interestsRaw", "Interests", L},
    {T::Student, "capstoneTitle", "Capstone Title", S},
    {T::Student, "preceptor", "Preceptor", S},
    {T::Student, "capstoneDocumentName", "Capstone Document Name", S},

    {T::CourseAttempt, "courseCode", "Course Code", S},
    {T::CourseAttempt, "courseTitle", "Course Title", S},
    {T::CourseAttempt, "term", "Term", S},
    {T::CourseAttempt, "grade", "Grade", S},
    {T::CourseAttempt, "notes", "Notes", L},

    {T::AdvisingMatter, "title", "Title", S},
    {T::AdvisingMatter, "summary", "Summary", L},
    {T::AdvisingMatter, "outcome", "Outcome", L},
    {T::AdvisingMatter, "links", "Links", L},

    {T::MatterEvent, "note", "Note", L},

    {T::AdvisingTask, "nextAction", "Next Action", L},
    {T::AdvisingTask, "responsiblePerson", "Responsible Person", S},
    {T::AdvisingTask, "notes", "Notes", L},

    {T::Interaction, "subject", "Subject", S},
    {T::Interaction, "notes", "Notes", L},
    {T::Interaction, "meetingSummary", "Meeting Summary", L},

    {T::AuditAdjustment, "sourceCourse", "Source Course", S},
    {T::AuditAdjustment, "decidedBy", "Decided By", S},
    {T::AuditAdjustment, "rationale", "Rationale", L},

    {T::PlannedTerm, "term", "Term", S},
    {T::PlannedTerm, "notes", "Notes", L},

    {T::LeavePeriod, "reason", "Reason", S},
    {T::LeavePeriod, "notes", "Notes", L},

    {T::PlacementPlan, "targetTerm", "Target Term", S},
    {T::PlacementPlan, "interests", "Interests", L},
    {T::PlacementPlan, "preferences", "Preferences", L},
    {T::PlacementPlan, "confirmationDetails", "Confirmation Details", L},
    {T::PlacementPlan, "notes", "Notes", L},

    {T::Partner, "name", "Name", S},
    {T::Partner, "sector", "Sector", S},
    {T::Partner, "website", "Website", S},
    {T::Partner, "notes", "Notes", L},
    {T::Partner, "orgDescription", "Description", L},
    {T::Partner, "orgType", "Organization Type", S},
    {T::Partner, "location", "Location", S},
    {T::Partner, "foundedYear", "Founded", S},
    {T::Partner, "staffSize", "Staff Size", S},
    {T::Partner, "annualBudget", "Annual Budget", S},
    {T::Partner, "populationServed", "Population Served", L},
    {T::Partner, "contactPersonName", "Contact Person Name", S},
    {T::Partner, "contactPersonEmail", "Contact Person Email", S},

    {T::PartnerContact, "name", "Name", S},
    {T::PartnerContact, "role", "Role", S},
    {T::PartnerContact, "email", "Email", S},
    {T::PartnerContact, "phone", "Phone", S},
    {T::PartnerContact, "notes", "Notes", L},

    {T::PracticumPlacement, "term", "Term", S},
    {T::PracticumPlacement, "projectTitle", "Project Title", S},
    {T::PracticumPlacement, "projectDescription", "Project Description", L},

    {T::CatalogCourse, "catalogYear", "Catalog Year", S},
    {T::CatalogCourse, "courseCode", "Course Code", S},
    {T::CatalogCourse, "courseTitle", "Course Title", S},
    {T::CatalogCourse, "campusRaw", "Campus", S},
    {T::CatalogCourse, "notes", "Notes", L},
    {T::CatalogCourse, "courseDescription", "Description", L},

    {T::CourseOffering, "term", "Term", S},
    {T::CourseOffering, "section", "Section", S},
    {T::CourseOffering, "instructor", "Instructor", S},
    {T::CourseOffering, "syllabusFileName", "Syllabus File Name", S},

    {T::RequirementGroup, "catalogYear", "Catalog Year", S},
    {T::RequirementGroup, "concentration", "Concentration", S},
    {T::RequirementGroup, "name", "Name", S},

    {T::ProgramSOP, "title", "Title", S},
    {T::ProgramSOP, "summary", "Description", L},
    {T::ProgramSOP, "url", "Link", S},
    {T::ProgramSOP, "stepsText", "Steps", L},
};
} // namespace textlimits

// Every stored text field with its limit.
constexpr std::span<const TextFieldLimit> textFieldLimits()
{
    return textlimits::table;
}

// The entry of one stored text field; nullptr when the field holds no text.
constexpr const TextFieldLimit* findTextFieldLimit(RecordType type, std::string_view property)
{
    for (const TextFieldLimit& f : textlimits::table) {
        if (f.type == type && f.property == property)
            return &f;
    }
    return nullptr;
}

// The limit of one stored text field, worked out while compiling: a field the table does not
// hold fails to compile.
consteval qsizetype textLimit(RecordType type, std::string_view property)
{
    // A search of its own rather than findTextFieldLimit: with UBSan, GCC cannot compare an
    // address with null while compiling.
    for (const TextFieldLimit& f : textlimits::table) {
        if (f.type == type && f.property == property)
            return f.limit;
    }
    throw "a text field the table of limits does not hold";
}

// A stored text field's property and limit, worked out while compiling as textLimit is: what an
// exchanged column of the field is built from.
struct TextField {
    std::string_view property;
    qsizetype limit;
};
consteval TextField textField(RecordType type, std::string_view property)
{
    return {property, textLimit(type, property)};
}

// "<label> can be at most <limit> characters." when length is over the field's limit.
std::optional<QString> textLimitMessage(const TextFieldLimit& field, qsizetype length);
// The same for a text judged outside a record: a label and a limit of its own.
std::optional<QString> textLimitMessage(QStringView label, qsizetype limit, qsizetype length);
