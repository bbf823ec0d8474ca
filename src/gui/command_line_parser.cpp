/*
 * Turns the program's arguments into a single CommandLine value: an inventory run, a search run,
 * the help text or an error message. The checks run in a fixed order and the first that applies
 * decides the result, so each step can rely on those before it. Nothing is printed here and the
 * program is not ended; whatever there is to tell the user travels back in the result.
 */
#include "gui/command_line_parser.h"

#include <QCommandLineParser>

namespace torineo {

namespace {

const char* const DESCRIPTION =
    "トリネオ検索ツール / 在庫管理ツールを、ウィンドウを出さずに一度実行します (タイマーや cron から)。\n"
    "引数なしで起動するといつものウィンドウが開きます。\n"
    "終了ステータス: 0 終了、2 ヤフオクのアクセス制限で中断 (次回は続きから)、1 エラー "
    "(logFolder/errFile.csv を参照)。\n"
    "\n"
    "Runs the search tool or the inventory tool once, without windows (from a timer or cron).\n"
    "Without arguments the usual windows open.\n"
    "Exit status: 0 finished, 2 stopped at the auction site's access limit (the next run continues), 1 failed "
    "(see logFolder/errFile.csv).";

std::string text(const QString& value) { return value.toStdString(); }

CommandLine mistake(const QString& what) { return {CommandMode::Error, {}, std::nullopt, text(what)}; }

}  // namespace

CommandLine readCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(DESCRIPTION));
    const QCommandLineOption help(QStringList{"h", "help"},
                                  QString::fromUtf8("この説明を表示します。 / Shows this help."));
    const QCommandLineOption inventory(
        "inventory",
        QString::fromUtf8("出品レポート REPORT を読み込んで在庫管理を実行します。\n"
                          "Loads the listing report REPORT and runs the inventory check."),
        "REPORT");
    const QCommandLineOption search(
        "search",
        QString::fromUtf8("TERMS_FILE の検索語 (1行に1つ) を、設定に保存した条件で検索します。\n"
                          "Searches the terms of TERMS_FILE (one a line) with the conditions saved in the settings."),
        "TERMS_FILE");
    const QCommandLineOption folder(
        "folder",
        QString::fromUtf8("作業フォルダー (defFolder のあるフォルダー)。省略時は現在のフォルダー。\n"
                          "The working folder (the one holding defFolder); the current folder when left out."),
        "DIR");
    parser.addOptions({help, inventory, search, folder});
    // parse() only reports a failure, whereas process() would print the message and end the
    // program by itself.
    if (!parser.parse(arguments)) return mistake(parser.errorText());
    // Help comes before the checks below, so "--help" together with both tools still shows the
    // help.
    if (parser.isSet(help)) return {CommandMode::Help, {}, std::nullopt, text(parser.helpText())};
    if (!parser.positionalArguments().isEmpty()) {
        return mistake("余分な引数です / unexpected argument: " + parser.positionalArguments().first());
    }
    // The two sides are equal when both tools are given or neither is; exactly one gets past this
    // line.
    if (parser.isSet(inventory) == parser.isSet(search)) {
        return mistake(
            QString::fromUtf8("--inventory か --search のどちらか一つを指定して下さい / "
                              "give either --inventory or --search"));
    }
    // The other tool's option is known to be absent here, so only this one and the folder are
    // checked.
    const QCommandLineOption& tool = parser.isSet(inventory) ? inventory : search;
    for (const QCommandLineOption* option : {&tool, &folder}) {
        const QStringList values = parser.values(*option);
        // value() would quietly take the last of several values, so a repeated option is refused
        // instead.
        if (values.size() > 1) {
            return mistake(QString::fromUtf8("同じオプションが二度あります / given twice: --") +
                           option->names().first());
        }
        // "--folder=" gives one empty value and is refused; an option left out gives an empty list
        // and passes.
        if (!values.isEmpty() && values.first().isEmpty()) {
            return mistake(QString::fromUtf8("値が空です / empty value: --") + option->names().first());
        }
    }
    CommandLine line{parser.isSet(inventory) ? CommandMode::Inventory : CommandMode::Search,
                     text(parser.value(tool)),
                     std::nullopt,
                     {}};
    // Without the option the folder stays nullopt, which differs from any given text.
    if (parser.isSet(folder)) line.folder = text(parser.value(folder));
    return line;
}

}  // namespace torineo
