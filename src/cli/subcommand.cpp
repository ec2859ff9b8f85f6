/*
 * Turns a command's declared Syntax into a parser, a synopsis, a usage text and a set of checks. A
 * command line enters through execute, which declares the options, parses the words, answers
 * --help and has whatIsWrong check the arguments and option choices. Only then does the derived
 * class's run get control. A command line that fails on the way ends in refuse.
 */
#include "cli/subcommand.h"

#include <algorithm>

namespace tavistra::cli {

namespace {

const QCommandLineOption kHelp(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                               QStringLiteral("Shows this help."));

// Takes the last of the option's names, which is the long one when the short one is listed first.
// An option csv with the value name FILE becomes "--csv FILE".
QString spelled(const QCommandLineOption& option) {
    const QString name = option.names().constLast();
    const QString dashes = name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--");
    return option.valueName().isEmpty() ? dashes + name
                                        : dashes + name + QLatin1Char(' ') + option.valueName();
}

// Brackets mark what may be left out and parentheses group a required choice: an optional keep
// gives "[--keep]", a required on or off gives "(--on | --off)", and a required option that stands
// alone is left bare.
QString spelled(const OptionChoice& choice) {
    QStringList options;
    for (const QCommandLineOption& option : choice.options)
        options << spelled(option);
    const QString joined = options.join(QStringLiteral(" | "));
    if (!choice.required)
        return QLatin1Char('[') + joined + QLatin1Char(']');
    return options.size() == 1 ? joined : QLatin1Char('(') + joined + QLatin1Char(')');
}

QString namesOf(const OptionChoice& choice) {
    QStringList names;
    for (const QCommandLineOption& option : choice.options)
        names << QStringLiteral("--") + option.names().constLast();
    return names.join(QStringLiteral(", "));
}

} // namespace

Subcommand::Subcommand(QString name, QString summary, Syntax syntax)
    : m_name(std::move(name)), m_summary(std::move(summary)), m_syntax(std::move(syntax)) {}

QString Subcommand::synopsis() const {
    QStringList words{m_name};
    for (const Argument& argument : m_syntax.arguments)
        words << (argument.repeats ? argument.name + QStringLiteral("…") : argument.name);
    for (const OptionChoice& choice : m_syntax.options)
        words << spelled(choice);
    return words.join(QLatin1Char(' '));
}

void Subcommand::declare(QCommandLineParser& parser) const {
    parser.setApplicationDescription(m_summary);
    parser.addOption(kHelp);
    for (const Argument& argument : m_syntax.arguments)
        parser.addPositionalArgument(argument.name, argument.description);
    for (const OptionChoice& choice : m_syntax.options)
        parser.addOptions(choice.options);
}

QString Subcommand::usage() const {
    QCommandLineParser parser;
    declare(parser);
    // The parser's own first line names the program's path alone; the synopsis names the command too.
    QString text = parser.helpText();
    // Replaces up to the first line break but not the break itself, so the rest of the help text
    // keeps its place.
    text.replace(0, text.indexOf(QLatin1Char('\n')), QStringLiteral("Usage: tavistra-cli ") + synopsis());
    return text;
}

QString Subcommand::whatIsWrong(const QCommandLineParser& parser) const {
    const QStringList given = parser.positionalArguments();
    const qsizetype expected = m_syntax.arguments.size();
    // The count of given words is also the index of the first absent argument: with two declared
    // and one given, entry 1 is named.
    if (given.size() < expected)
        return QStringLiteral("Missing argument: ") + m_syntax.arguments[given.size()].name;
    // Extra words are accepted only when the last argument repeats. Testing for more than zero
    // arguments first keeps constLast from being called on an empty list.
    if (given.size() > expected && !(expected > 0 && m_syntax.arguments.constLast().repeats))
        return QStringLiteral("Unexpected argument: ") + given[expected];
    for (const OptionChoice& choice : m_syntax.options) {
        const auto set =
            std::count_if(choice.options.begin(), choice.options.end(),
                          [&](const QCommandLineOption& option) { return parser.isSet(option); });
        if (set > 1)
            return QStringLiteral("Give only one of ") + namesOf(choice) + QLatin1Char('.');
        // The choice's own message takes precedence over the general one below.
        if (set == 0 && choice.required && !choice.whenMissing.isEmpty())
            return choice.whenMissing;
        if (set == 0 && choice.required)
            return choice.options.size() == 1 ? QStringLiteral("Missing option: ") + namesOf(choice)
                                              : QStringLiteral("Missing option: one of ") + namesOf(choice);
    }
    return {};
}

int Subcommand::execute(const QStringList& words, Io& io) const {
    QCommandLineParser parser;
    declare(parser);
    // The parser takes the first word for the program's name.
    if (!parser.parse(QStringList{m_name} + words))
        return refuse(parser.errorText(), io);
    // Comes before the checks, so --help works without the required arguments. Parsing has already
    // happened, so an unknown option is refused even next to --help.
    if (parser.isSet(kHelp)) {
        io.out << usage();
        return 0;
    }
    const QString wrong = whatIsWrong(parser);
    return wrong.isEmpty() ? run(parser, io) : refuse(wrong, io);
}

int Subcommand::refuse(const QString& wrong, Io& io) const {
    io.err << "tavistra-cli " << m_name << ": " << wrong << "\n" << usage();
    return 2;
}

} // namespace tavistra::cli
