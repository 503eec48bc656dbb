// SPDX-License-Identifier: MIT
#include "windows/CommandLine.h"

#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>
#include <cstdlib>

#include "shared/Texts.h"

namespace veltrix {

namespace {

QCommandLineOption Hidden(const QString& name, const QString& value = {}) {
  QCommandLineOption option(name, QString(), value);
  option.setFlags(QCommandLineOption::HiddenFromHelp);
  return option;
}

// The options of QGuiApplication, QApplication and the X11 plugin, which the
// application takes out of argv itself.
void AddQtOptions(QCommandLineParser& parser) {
  for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                           "geometry", "qwindowicon", "icon", "qwindowtitle", "title", "display", "name",
                           "session", "style", "stylesheet", "qmljsdebugger"})
    parser.addOption(Hidden(QString::fromLatin1(name), QStringLiteral("value")));
  for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"})
    parser.addOption(Hidden(QString::fromLatin1(name)));
}

}  // namespace

std::optional<int> HandleCommandLine(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
  parser.addOption(help);
  parser.addOption(version);
  AddQtOptions(parser);
  if (!parser.parse(arguments)) {
    std::fprintf(stderr, "veltrix: %s\nTry 'veltrix --help' for more information.\n",
                 qPrintable(parser.errorText()));
    return 2;
  }
  // Help and version win over anything else on the line, wherever they stand.
  // In the language of the locale, as the game's window would speak.
  if (parser.isSet(help)) {
    std::fputs(Text(Txt::CliHelp, LanguageFor(EnvironmentLanguages())), stdout);
    return 0;
  }
  if (parser.isSet(version)) {
    std::printf("veltrix %s\n", VELTRIX_VERSION);
    return 0;
  }
  if (!parser.positionalArguments().isEmpty()) {
    std::fprintf(stderr,
                 "veltrix: unexpected argument '%s': the game takes no file or other argument\n"
                 "Try 'veltrix --help' for more information.\n",
                 qPrintable(parser.positionalArguments().constFirst()));
    return 2;
  }
  return std::nullopt;
}

namespace {

QStringList* held = nullptr;  // what Qt said while the application was made

// Keeps Qt's messages while the application is made; a fatal one (no
// platform plugin could start) ends the program with one line saying why.
void HoldMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) {
    if (held) held->append(message);
    return;
  }
  // The plugin's own first complaint says why ("could not connect to
  // display"); Qt's closing advice about reinstalling does not apply.
  const QString why =
      held && !held->isEmpty() ? held->constFirst() : message.section(QLatin1Char('\n'), 0, 0);
  const QByteArray display = qgetenv("DISPLAY");
  std::fprintf(stderr, "veltrix: cannot open the game's window (%s); DISPLAY is %s\n",
               qPrintable(why.trimmed()),
               display.isEmpty() ? "not set"
                                 : qPrintable(QStringLiteral("\"%1\"").arg(QString::fromLocal8Bit(display))));
  std::fflush(stderr);
  std::_Exit(1);
}

}  // namespace

std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv) {
  QStringList messages;
  held = &messages;
  const QtMessageHandler before = qInstallMessageHandler(HoldMessages);
  auto app = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(before);
  held = nullptr;
  for (const QString& message : messages) std::fprintf(stderr, "%s\n", qPrintable(message));
  return app;
}

}  // namespace veltrix
