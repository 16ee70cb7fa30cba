/*
 * Reads the program's own options out of argv with a QCommandLineParser that also knows the
 * windowing platform's options, and gives back either one error line or the options given, keyed
 * by their first name. The parser works on a QStringList copy of the arguments, so argv stays as
 * it is. The platform's options are registered only so that they parse without error, and their
 * values never reach the result. Each Option needs at least one name, because the result keys use
 * names.front().
 */
#include "platform/commandline/command_line.h"

#include <QCommandLineParser>
#include <QStringList>

namespace melvanto::cmdline {

namespace {

// The command-line options every Qt application reads itself (qt6options(7)). They are
// known here only so that they are no errors; the platform reads them from argv.
const char* const kPlatformOptionsWithValue[] = {
    "platform",      "platformpluginpath",
    "platformtheme", "plugin",
    "qmljsdebugger", "qwindowgeometry",
    "qwindowicon",   "qwindowtitle",
    "session",       "display",
    "geometry",      "style",
    "stylesheet",    "dialogs",
    "fontengine",
};
// These take no value, so a following word is not taken as theirs.
const char* const kPlatformSwitches[] = {"reverse", "widgetcount"};

// Keeps the order of the names, so the first one stays first, as the result keys expect.
QStringList toQStrings(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& name : names)
        list << QString::fromStdString(name);
    return list;
}

} // namespace

// The pointer points into `given`, so it stays valid only while this object lives and `given` is
// unchanged.
const std::string* ParsedArguments::Value(const std::string& name) const {
    const auto found = given.find(name);
    return found == given.end() ? nullptr : &found->second;
}

ParsedArguments ParseArguments(int argc, const char* const* argv,
                               const std::vector<Option>& options) {
    QCommandLineParser parser;
    // "-platform xcb" as the platform writes it: one dash, a whole word.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // An empty valueName makes the option a switch; any other makes it take a value.
    for (const Option& option : options)
        parser.addOption(QCommandLineOption(toQStrings(option.names), {},
                                            QString::fromStdString(option.valueName)));
    for (const char* name : kPlatformOptionsWithValue)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), {}, "value"));
    for (const char* name : kPlatformSwitches)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));

    QStringList arguments;
    // QCommandLineParser::parse skips the first element as the program name, so one is always put
    // first, empty when argc is 0.
    arguments << (argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString());
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    ParsedArguments parsed;
    // Unknown options and options that lack their value end up here.
    if (!parser.parse(arguments)) {
        parsed.error = parser.errorText().toLocal8Bit().toStdString();
        return parsed;
    }
    // Only the first stray argument is named in the error.
    if (!parser.positionalArguments().isEmpty()) {
        parsed.error = "Unexpected argument '" +
                       parser.positionalArguments().first().toLocal8Bit().toStdString() + "'.";
        return parsed;
    }
    // Only the program's options are copied; the platform's options are dropped.
    for (const Option& option : options) {
        const QString name = QString::fromStdString(option.names.front());
        if (!parser.isSet(name)) continue;
        // parser.value gives the last of repeated values.
        parsed.given[option.names.front()] = option.valueName.empty()
                                                 ? std::string()
                                                 : parser.value(name).toLocal8Bit().toStdString();
    }
    return parsed;
}

} // namespace melvanto::cmdline
