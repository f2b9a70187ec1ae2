/*
 * Registers global hot keys as passive X11 key grabs on every screen's root window, and turns
 * matching key presses from the application's native event stream into calls to the installed
 * handler. installHandler must succeed first, because registerHotKey refuses without a connection.
 * Each registration is kept in m_grabs under a new ref. Registrations may share one key
 * combination, and the server grab is released only when the last of them goes or the backend is
 * destroyed.
 */
#include "platform/X11HotKeyBackend.h"

#include "platform/KeyCodes.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Bits of the stored modifier mask that xModifiers translates. kBadAccess is the X error code that
// registerHotKey reports as kHotKeyExistsError.
constexpr quint32 kCommandMask = 0x0100;
constexpr quint32 kShiftMask = 0x0200;
constexpr quint32 kOptionMask = 0x0800;
constexpr quint32 kControlMask = 0x1000;
constexpr quint8 kBadAccess = 10;

// Caps Lock and Num Lock must not stop the shortcut from working, so each one is grabbed four times.
constexpr std::array<quint16, 4> kLockVariants = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                  XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// Only these bits of a press's state are compared, so the Lock and Mod2 bits set by Caps Lock or
// Num Lock never prevent a match.
constexpr quint16 kRelevantModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

const QString kNoX11Session = QStringLiteral(
    "System-wide shortcuts need an X11 session, which this desktop does not offer. Quick Add Interaction… "
    "in the File menu still works.");

// Checked as well as the connection: a session that reports Wayland is refused even when an X
// connection exists.
bool isWaylandSession()
{
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
}

std::vector<xcb_window_t> rootWindows(xcb_connection_t* connection)
{
    std::vector<xcb_window_t> roots;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it))
        roots.push_back(it.data->root);
    return roots;
}

} // namespace

X11HotKeyBackend::X11HotKeyBackend() = default;

// A combination shared by several registrations gets its ungrab requests sent once per
// registration. The filter is removed only while an application object still exists.
X11HotKeyBackend::~X11HotKeyBackend()
{
    if (m_connection) {
        for (const Grab& grab : m_grabs)
            ungrab(grab.keycode, grab.modifiers);
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

// On success the handler replaces any earlier one.
bool X11HotKeyBackend::installHandler(PressHandler handler, QString* reason)
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || isWaylandSession()) {
        if (reason)
            *reason = kNoX11Session;
        return false;
    }
    m_connection = x11->connection();
    m_handler = std::move(handler);
    app->installNativeEventFilter(this);
    return true;
}

// Bits other than the four known ones are dropped. For example, Command plus Shift (0x0300) gives
// Shift | Mod4.
quint16 X11HotKeyBackend::xModifiers(quint32 modifiers)
{
    quint16 mask = 0;
    if (modifiers & kShiftMask)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & kControlMask)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & kOptionMask)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & kCommandMask)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

// Fetches the whole keyboard mapping in one round trip and scans it column by column. A keycode
// with the symbol in its first column beats one that has it only later, and within a column the
// lowest keycode wins. No reply gives nothing.
std::optional<quint8> X11HotKeyBackend::keycodeForKeysym(quint32 keysym) const
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const quint8 first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, first, quint8(count)), nullptr);
    if (!reply)
        return std::nullopt;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int perCode = reply->keysyms_per_keycode;
    std::optional<quint8> found;
    // The key that gives the symbol without Shift wins; keypad digits sit in the second column.
    for (int column = 0; column < perCode && !found; ++column) {
        for (int i = 0; i < count; ++i) {
            if (syms[i * perCode + column] == keysym) {
                found = quint8(first + i);
                break;
            }
        }
    }
    std::free(reply);
    return found;
}

qint32 X11HotKeyBackend::registerHotKey(quint32 keyCode, quint32 modifiers, quint32 signature, quint32 id,
                                        quint64* ref)
{
    if (!m_connection)
        return kUnknownKeyError;
    const auto keysym = KeyCodes::keysym(keyCode);
    const auto keycode = keysym ? keycodeForKeysym(*keysym) : std::nullopt;
    if (!keycode)
        return kUnknownKeyError;
    const quint16 mask = xModifiers(modifiers);

    std::vector<std::pair<xcb_window_t, quint16>> held;
    quint8 errorCode = 0;
    // Each grab is a checked request that waits for its answer, so two screens mean eight round
    // trips. Only the last error code is kept, and every variant that did succeed is collected in
    // held.
    for (xcb_window_t root : rootWindows(m_connection)) {
        for (quint16 variant : kLockVariants) {
            const auto cookie = xcb_grab_key_checked(m_connection, 1, root, mask | variant, *keycode,
                                                     XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
                errorCode = error->error_code;
                std::free(error);
            } else {
                held.emplace_back(root, mask | variant);
            }
        }
    }
    if (errorCode != 0) {
        // Another client holds the combination: let go of the variants we got, unless an earlier
        // registration of ours uses the same keys.
        const bool ours = std::any_of(m_grabs.begin(), m_grabs.end(), [&](const Grab& grab) {
            return grab.keycode == *keycode && grab.modifiers == mask;
        });
        if (!ours) {
            for (const auto& [root, combination] : held)
                xcb_ungrab_key(m_connection, *keycode, root, combination);
            xcb_flush(m_connection);
        }
        return errorCode == kBadAccess ? kHotKeyExistsError : qint32(errorCode);
    }

    // Refs start at 1 and only grow, so this backend never hands out the same ref twice.
    const quint64 newRef = m_nextRef++;
    m_grabs.push_back({newRef, *keycode, mask, signature, id});
    *ref = newRef;
    return kNoError;
}

// Flushes because xcb_ungrab_key is unchecked and would otherwise stay buffered.
void X11HotKeyBackend::ungrab(quint8 keycode, quint16 modifiers)
{
    for (xcb_window_t root : rootWindows(m_connection)) {
        for (quint16 variant : kLockVariants)
            xcb_ungrab_key(m_connection, keycode, root, modifiers | variant);
    }
    xcb_flush(m_connection);
}

// Unknown refs are ignored. Two registrations of one combination need two unregistrations before
// the server grab is released.
void X11HotKeyBackend::unregisterHotKey(quint64 ref)
{
    const auto it =
        std::find_if(m_grabs.begin(), m_grabs.end(), [ref](const Grab& grab) { return grab.ref == ref; });
    if (it == m_grabs.end())
        return;
    const Grab removed = *it;
    m_grabs.erase(it);
    const bool stillUsed = std::any_of(m_grabs.begin(), m_grabs.end(), [&](const Grab& grab) {
        return grab.keycode == removed.keycode && grab.modifiers == removed.modifiers;
    });
    if (!stillUsed && m_connection)
        ungrab(removed.keycode, removed.modifiers);
}

// Consumes the event only when the handler returns kNoError for the first matching grab. Other
// event types and unmatched presses pass through.
bool X11HotKeyBackend::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || !m_handler)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so masking it lets those presses match
    // too.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
    const quint16 modifiers = press->state & kRelevantModifiers;
    for (const Grab& grab : m_grabs) {
        if (grab.keycode == press->detail && grab.modifiers == modifiers)
            return m_handler(grab.signature, grab.id) == kNoError;
    }
    return false;
}

std::unique_ptr<HotKeyBackend> createSystemHotKeyBackend()
{
    return std::make_unique<X11HotKeyBackend>();
}
