<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AppLog</name>
    <message>
        <source>The log is not saved: %1 is not a regular file.</source>
        <translation>Das Protokoll wird nicht gespeichert: %1 ist keine reguläre Datei.</translation>
    </message>
</context>
<context>
    <name>AutoStart</name>
    <message>
        <source>Rename many files at once</source>
        <translation>Viele Dateien auf einmal umbenennen</translation>
    </message>
</context>
<context>
    <name>ChainLoader</name>
    <message>
        <source>The chain file %1 does not exist.</source>
        <translation>Die Kettendatei %1 existiert nicht.</translation>
    </message>
    <message>
        <source>The chain file %1 cannot be used: %2</source>
        <translation>Die Kettendatei %1 kann nicht verwendet werden: %2</translation>
    </message>
    <message>
        <source>The chain file %1 holds a rule this version does not have.</source>
        <translation>Die Kettendatei %1 enthält eine Regel, die diese Version nicht kennt.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Renames many files at once.</source>
        <translation>Benennt viele Dateien auf einmal um.</translation>
    </message>
    <message>
        <source>Files and folders to add to the list.</source>
        <translation>Dateien und Ordner, die der Liste hinzugefügt werden.</translation>
    </message>
    <message>
        <source>Parlevo is running but does not answer.</source>
        <translation>Parlevo läuft, antwortet aber nicht.</translation>
    </message>
    <message>
        <source>Without a window: &quot;parlevo rename&quot; renames files with a saved rule chain, &quot;parlevo undo&quot; undoes the last renaming; &quot;parlevo rename --help&quot; and &quot;parlevo undo --help&quot; tell more.</source>
        <translation>Ohne Fenster: „parlevo rename“ benennt Dateien mit einer gespeicherten Regelkette um, „parlevo undo“ macht die letzte Umbenennung rückgängig; „parlevo rename --help“ und „parlevo undo --help“ sagen mehr.</translation>
    </message>
</context>
<context>
    <name>CommandOptions</name>
    <message>
        <source>Shows this help and leaves.</source>
        <translation>Zeigt diese Hilfe und beendet.</translation>
    </message>
    <message>
        <source>Uses the chain saved in the window under this name.</source>
        <translation>Verwendet die im Fenster unter diesem Namen gespeicherte Kette.</translation>
    </message>
    <message>
        <source>Uses the chain of this file.</source>
        <translation>Verwendet die Kette aus dieser Datei.</translation>
    </message>
    <message>
        <source>Takes the files of a folder whose names match one of these patterns, separated by &quot;;&quot; (default: every file).</source>
        <translation>Nimmt die Dateien eines Ordners, deren Namen zu einem dieser Muster passen, getrennt durch „;“ (Vorgabe: jede Datei).</translation>
    </message>
    <message>
        <source>Takes the files of a folder but not of its subfolders.</source>
        <translation>Nimmt die Dateien eines Ordners, aber nicht die seiner Unterordner.</translation>
    </message>
    <message>
        <source>Shows the plan and renames nothing.</source>
        <translation>Zeigt den Plan und benennt nichts um.</translation>
    </message>
    <message>
        <source>Renames without asking first.</source>
        <translation>Benennt um, ohne vorher zu fragen.</translation>
    </message>
    <message>
        <source>Writes the plan and the report as JSON.</source>
        <translation>Schreibt den Plan und den Bericht als JSON.</translation>
    </message>
    <message>
        <source>Lists the renamings that can be undone.</source>
        <translation>Listet die Umbenennungen auf, die rückgängig gemacht werden können.</translation>
    </message>
    <message>
        <source>Files and folders to rename.</source>
        <translation>Umzubenennende Dateien und Ordner.</translation>
    </message>
    <message>
        <source>undo takes no paths.</source>
        <translation>undo nimmt keine Pfade an.</translation>
    </message>
    <message>
        <source>Give the chain with either --preset or --chain.</source>
        <translation>Geben Sie die Kette entweder mit --preset oder mit --chain an.</translation>
    </message>
    <message>
        <source>Name the files or folders to rename.</source>
        <translation>Nennen Sie die umzubenennenden Dateien oder Ordner.</translation>
    </message>
    <message>
        <source>Exit status:
  0  all done
  1  some files failed or were not reached, or a dry run found conflicts
  2  a command line it cannot use, or --yes missing where nobody can be asked
  3  nothing done because of an error (the message says which)

Examples:
  parlevo rename --preset Holidays --dry-run ~/Pictures/Import
  parlevo rename --preset Holidays --yes ~/Pictures/Import
  parlevo rename --chain chain.xml --filter &quot;*.jpg;*.png&quot; --no-recursion --yes .
  parlevo rename --preset Holidays --dry-run --json ~/Pictures/Import
</source>
        <translation>Rückgabewert:
  0  alles erledigt
  1  einige Dateien schlugen fehl oder wurden nicht erreicht, oder ein Probelauf fand Konflikte
  2  eine Befehlszeile, die nicht verwendet werden kann, oder --yes fehlt, wo niemand gefragt werden kann
  3  nichts getan wegen eines Fehlers (die Meldung sagt, welcher)

Beispiele:
  parlevo rename --preset Urlaub --dry-run ~/Bilder/Import
  parlevo rename --preset Urlaub --yes ~/Bilder/Import
  parlevo rename --chain kette.xml --filter &quot;*.jpg;*.png&quot; --no-recursion --yes .
  parlevo rename --preset Urlaub --dry-run --json ~/Bilder/Import
</translation>
    </message>
    <message>
        <source>Exit status:
  0  all done, or the list shown
  1  some files failed or were not reached
  2  a command line it cannot use
  3  nothing done because of an error (the message says which)

Examples:
  parlevo undo --list
  parlevo undo
  parlevo undo --json
</source>
        <translation>Rückgabewert:
  0  alles erledigt, oder die Liste gezeigt
  1  einige Dateien schlugen fehl oder wurden nicht erreicht
  2  eine Befehlszeile, die nicht verwendet werden kann
  3  nichts getan wegen eines Fehlers (die Meldung sagt, welcher)

Beispiele:
  parlevo undo --list
  parlevo undo
  parlevo undo --json
</translation>
    </message>
    <message>
        <source>Writes the list or the report as JSON.</source>
        <translation>Schreibt die Liste oder den Bericht als JSON.</translation>
    </message>
    <message>
        <source>Renames files with a saved rule chain, without a window: takes the files of the paths, shows the plan (old and new name, status and reason of each file), asks on the terminal unless --yes is given, renames with the journal, so that &quot;parlevo undo&quot; or the window&apos;s Undo can take the run back, and shows the report.</source>
        <translation>Benennt Dateien mit einer gespeicherten Regelkette ohne Fenster um: nimmt die Dateien der Pfade, zeigt den Plan (alter und neuer Name, Status und Grund jeder Datei), fragt im Terminal, außer wenn --yes angegeben ist, benennt mit dem Journal um, sodass „parlevo undo“ oder „Letzten Lauf rückgängig machen“ im Fenster den Lauf zurücknehmen kann, und zeigt den Bericht.</translation>
    </message>
    <message>
        <source>Undoes the last renaming, made in the window or by a command, or lists the renamings that can be undone, newest first. A renaming that was interrupted is taken back first.</source>
        <translation>Macht die letzte Umbenennung rückgängig, ob im Fenster oder von einem Befehl gemacht, oder listet die Umbenennungen, die rückgängig gemacht werden können, die neueste zuerst. Eine unterbrochene Umbenennung wird zuerst zurückgenommen.</translation>
    </message>
</context>
<context>
    <name>ConfigStore</name>
    <message>
        <source>The settings file could not be read and was replaced by the defaults; the old file was kept as %1.</source>
        <translation>Die Einstellungsdatei konnte nicht gelesen werden und wurde durch die Standardeinstellungen ersetzt; die alte Datei wurde als %1 aufbewahrt.</translation>
    </message>
    <message>
        <source>The settings could not be saved to %1; the changes made while the program ran are lost.</source>
        <translation>Die Einstellungen konnten nicht in %1 gespeichert werden; die Änderungen aus dieser Sitzung gehen verloren.</translation>
    </message>
</context>
<context>
    <name>DialogEditNames</name>
    <message>
        <source>Edit New Names</source>
        <translation>Neue Namen bearbeiten</translation>
    </message>
    <message>
        <source>One new name a line, beside each file&apos;s current name. A line you change becomes that file&apos;s name by hand. Alt and a drag of the mouse, or Alt+Shift and the arrow keys, select a block.</source>
        <translation>Ein neuer Name je Zeile, neben dem jetzigen Namen jeder Datei. Eine Zeile, die Sie ändern, wird zum von Hand gegebenen Namen dieser Datei. Alt und Ziehen mit der Maus oder Alt+Umschalt und die Pfeiltasten wählen einen Block.</translation>
    </message>
    <message>
        <source>The files&apos; current names, one a line</source>
        <translation>Die jetzigen Namen der Dateien, einer je Zeile</translation>
    </message>
    <message>
        <source>Current names</source>
        <translation>Jetzige Namen</translation>
    </message>
    <message>
        <source>The files&apos; new names, one a line, in the order of the list</source>
        <translation>Die neuen Namen der Dateien, einer je Zeile, in der Reihenfolge der Liste</translation>
    </message>
    <message>
        <source>New names</source>
        <translation>Neue Namen</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>&amp;Suchen:</translation>
    </message>
    <message>
        <source>The text to find in the new names</source>
        <translation>Der in den neuen Namen zu suchende Text</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>&amp;Replace with:</source>
        <translation>&amp;Ersetzen durch:</translation>
    </message>
    <message>
        <source>The text that takes the place of every text found</source>
        <translation>Der Text, der an die Stelle jedes gefundenen Textes tritt</translation>
    </message>
    <message>
        <source>Replace with</source>
        <translation>Ersetzen durch</translation>
    </message>
    <message>
        <source>Regular e&amp;xpression</source>
        <translation>Regulärer A&amp;usdruck</translation>
    </message>
    <message>
        <source>Select the next text found</source>
        <translation>Die nächste Fundstelle auswählen</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>&amp;Weitersuchen</translation>
    </message>
    <message>
        <source>Replace every text found in the new names</source>
        <translation>Jede Fundstelle in den neuen Namen ersetzen</translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation>&amp;Alle ersetzen</translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation> und %1 weitere</translation>
    </message>
    <message>
        <source>Make every changed line that file&apos;s name by hand</source>
        <translation>Jede geänderte Zeile zum von Hand gegebenen Namen ihrer Datei machen</translation>
    </message>
    <message>
        <source>Close without changing a name</source>
        <translation>Schließen, ohne einen Namen zu ändern</translation>
    </message>
    <message>
        <source>The text has %1 lines for %2 files: give one new name a line.</source>
        <translation>Der Text hat %1 Zeilen für %2 Dateien: Geben Sie einen neuen Namen je Zeile an.</translation>
    </message>
    <message>
        <source>Line %1 is empty.</source>
        <translation>Zeile %1 ist leer.</translation>
    </message>
    <message>
        <source>These lines are empty: %1.</source>
        <translation>Diese Zeilen sind leer: %1.</translation>
    </message>
    <message>
        <source>The regular expression is not valid: %1</source>
        <translation>Der reguläre Ausdruck ist ungültig: %1</translation>
    </message>
</context>
<context>
    <name>DialogImportNames</name>
    <message>
        <source>Import Names</source>
        <translation>Namen importieren</translation>
    </message>
    <message>
        <source>&amp;Lines that matched no file:</source>
        <translation>&amp;Zeilen ohne passende Datei:</translation>
    </message>
    <message>
        <source>The lines of the file that name no listed file; they are left out</source>
        <translation>Die Zeilen der Datei, die keine aufgelistete Datei nennen; sie bleiben unberücksichtigt</translation>
    </message>
    <message>
        <source>Lines that matched no file</source>
        <translation>Zeilen ohne passende Datei</translation>
    </message>
    <message>
        <source>&amp;Files that got no line:</source>
        <translation>&amp;Dateien ohne Zeile:</translation>
    </message>
    <message>
        <source>The listed files no line of the file names; they keep the names they have in the preview</source>
        <translation>Die aufgelisteten Dateien, die keine Zeile der Datei nennt; sie behalten die Namen, die sie in der Vorschau haben</translation>
    </message>
    <message>
        <source>Files that got no line</source>
        <translation>Dateien ohne Zeile</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>Zeile %1: %2</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>%1 names %2 of 1 file.</source>
        <translation>%1 nennt %2 von 1 Datei.</translation>
    </message>
    <message>
        <source>%1 names %2 of %3 files.</source>
        <translation>%1 nennt %2 von %3 Dateien.</translation>
    </message>
    <message>
        <source>&amp;Lines that matched no file: %1</source>
        <translation>&amp;Zeilen ohne passende Datei: %1</translation>
    </message>
    <message>
        <source>&amp;Files that got no line: %1</source>
        <translation>&amp;Dateien ohne Zeile: %1</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Make the matched names the files&apos; names by hand</source>
        <translation>Die zugeordneten Namen zu den von Hand gegebenen Namen der Dateien machen</translation>
    </message>
    <message>
        <source>Close without changing a name</source>
        <translation>Schließen, ohne einen Namen zu ändern</translation>
    </message>
</context>
<context>
    <name>DialogNotice</name>
    <message>
        <source>Advice</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Don&apos;t show this message again.</source>
        <translation>Diese Meldung nicht mehr anzeigen.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Seconds until the message closes</source>
        <translation>Sekunden, bis die Meldung sich schließt</translation>
    </message>
    <message>
        <source>Close this message</source>
        <translation>Diese Meldung schließen</translation>
    </message>
</context>
<context>
    <name>DialogSettings</name>
    <message>
        <source>Global Settings</source>
        <translation>Globale Einstellungen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Add-ons</source>
        <translation>Erweiterungen</translation>
    </message>
    <message>
        <source>Localisation</source>
        <translation>Lokalisierung</translation>
    </message>
    <message>
        <source>Donate</source>
        <translation>Spenden</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Load on system start-up</source>
        <translation>Beim Systemstart laden</translation>
    </message>
    <message>
        <source>Minimize on start</source>
        <translation>Beim Start minimieren</translation>
    </message>
    <message>
        <source>Disable splash screen</source>
        <translation>Startbild deaktivieren</translation>
    </message>
    <message>
        <source>Restore window layout</source>
        <translation>Fensteranordnung wiederherstellen</translation>
    </message>
    <message>
        <source>Restore window geometry</source>
        <translation>Fenstergröße und -position wiederherstellen</translation>
    </message>
    <message>
        <source>Minimize to tray icon</source>
        <translation>In den Infobereich minimieren</translation>
    </message>
    <message>
        <source>Automatically check for new version</source>
        <translation>Automatisch nach neuer Version suchen</translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation>Jetzt prüfen</translation>
    </message>
    <message>
        <source>Plugins</source>
        <translation>Plugins</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Land</translation>
    </message>
    <message>
        <source>Translations are contributed by the users of Parlevo.</source>
        <translation>Die Übersetzungen werden von den Benutzern von Parlevo beigesteuert.</translation>
    </message>
    <message>
        <source>Support this project</source>
        <translation>Unterstützen Sie dieses Projekt</translation>
    </message>
    <message>
        <source>By making a small contribution you can help us in developing, upgrading and maintaining our products.</source>
        <translation>Mit einem kleinen Beitrag helfen Sie uns, unsere Produkte zu entwickeln, zu verbessern und zu pflegen.</translation>
    </message>
    <message>
        <source>Application Directory</source>
        <translation>Programmverzeichnis</translation>
    </message>
    <message>
        <source>Application Data Directory</source>
        <translation>Datenverzeichnis des Programms</translation>
    </message>
    <message>
        <source>Visit our website</source>
        <translation>Besuchen Sie unsere Website</translation>
    </message>
    <message>
        <source>Send us feedback</source>
        <translation>Senden Sie uns Ihre Meinung</translation>
    </message>
    <message>
        <source>Parlevo is made and maintained by Wendrix.</source>
        <translation>Parlevo wird von Wendrix entwickelt und gepflegt.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The command completed successfully.</source>
        <translation>Der Befehl wurde erfolgreich ausgeführt.</translation>
    </message>
    <message>
        <source>The command failed to execute.</source>
        <translation>Der Befehl konnte nicht ausgeführt werden.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Starts the program when you log in, through an entry in your autostart folder</source>
        <translation>Startet das Programm bei der Anmeldung, über einen Eintrag in Ihrem Autostart-Ordner</translation>
    </message>
    <message>
        <source>Starts with the window minimized</source>
        <translation>Startet mit minimiertem Fenster</translation>
    </message>
    <message>
        <source>Make sure you can write to your autostart folder.</source>
        <translation>Stellen Sie sicher, dass Sie in Ihren Autostart-Ordner schreiben dürfen.</translation>
    </message>
    <message>
        <source>Choose a page of settings</source>
        <translation>Eine Seite der Einstellungen wählen</translation>
    </message>
    <message>
        <source>Settings Pages</source>
        <translation>Seiten der Einstellungen</translation>
    </message>
    <message>
        <source>Ask the update service now whether a newer version exists</source>
        <translation>Jetzt beim Aktualisierungsdienst nachfragen, ob es eine neuere Version gibt</translation>
    </message>
    <message>
        <source>The language of the interface; a choice applies at once</source>
        <translation>Die Sprache der Oberfläche; eine Auswahl gilt sofort</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>Open our donation page in the browser</source>
        <translation>Unsere Spendenseite im Browser öffnen</translation>
    </message>
    <message>
        <source>Open the folder of the program</source>
        <translation>Den Ordner des Programms öffnen</translation>
    </message>
    <message>
        <source>Open the folder of the settings and logs</source>
        <translation>Den Ordner der Einstellungen und Protokolle öffnen</translation>
    </message>
    <message>
        <source>Open our website in the browser</source>
        <translation>Unsere Website im Browser öffnen</translation>
    </message>
    <message>
        <source>Open our contact page in the browser</source>
        <translation>Unsere Kontaktseite im Browser öffnen</translation>
    </message>
    <message>
        <source>Save the options and close</source>
        <translation>Die Optionen speichern und schließen</translation>
    </message>
    <message>
        <source>Close without saving the options</source>
        <translation>Schließen, ohne die Optionen zu speichern</translation>
    </message>
</context>
<context>
    <name>DialogStart</name>
    <message>
        <source>Code</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Land</translation>
    </message>
    <message>
        <source>Automatically check for new versions</source>
        <translation>Automatisch nach neuen Versionen suchen</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <source>We would like to thank you for your confidence and hope you&apos;ll enjoy this software.</source>
        <translation>Wir danken Ihnen für Ihr Vertrauen und wünschen Ihnen viel Freude mit dieser Software.</translation>
    </message>
    <message>
        <source>Discover more products from us:</source>
        <translation>Entdecken Sie weitere Produkte von uns:</translation>
    </message>
    <message>
        <source>We are looking for native speaking translators.</source>
        <translation>Wir suchen Übersetzer, die die jeweilige Sprache als Muttersprache sprechen.</translation>
    </message>
    <message>
        <source>Please contact us at: </source>
        <translation>Bitte kontaktieren Sie uns unter: </translation>
    </message>
    <message>
        <source>The language of the interface; a choice applies at once</source>
        <translation>Die Sprache der Oberfläche; eine Auswahl gilt sofort</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>Welcome</source>
        <translation>Willkommen</translation>
    </message>
    <message>
        <source>Go to the next page</source>
        <translation>Zur nächsten Seite</translation>
    </message>
</context>
<context>
    <name>FileListDelegate</name>
    <message>
        <source>New name</source>
        <translation>Neuer Name</translation>
    </message>
    <message>
        <source>Enter makes this the file&apos;s own name; Escape leaves it as it was</source>
        <translation>Eingabe macht dies zum eigenen Namen der Datei; Escape lässt ihn, wie er war</translation>
    </message>
</context>
<context>
    <name>FolderScan</name>
    <message>
        <source>Not taken: the name &apos;%1&apos; is not valid in the file-name encoding of the system</source>
        <translation>Nicht übernommen: Der Name &apos;%1&apos; ist in der Dateinamen-Kodierung des Systems ungültig</translation>
    </message>
    <message>
        <source>Not found: &apos;%1&apos;</source>
        <translation>Nicht gefunden: &apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>JournalLock</name>
    <message>
        <source>Another renaming of Parlevo is under way, in a window or a command. Try again when it has ended.</source>
        <translation>Eine andere Umbenennung von Parlevo läuft gerade, in einem Fenster oder einem Befehl. Versuchen Sie es erneut, wenn sie beendet ist.</translation>
    </message>
</context>
<context>
    <name>JournalStore</name>
    <message>
        <source>The renaming was not started, because its journal could not be written to %1: %2</source>
        <translation>Das Umbenennen wurde nicht begonnen, weil sein Journal nicht nach %1 geschrieben werden konnte: %2</translation>
    </message>
    <message>
        <source>the folder cannot be created.</source>
        <translation>Der Ordner kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>the folder cannot be synchronised.</source>
        <translation>Der Ordner kann nicht auf die Platte geschrieben werden.</translation>
    </message>
    <message>
        <source>too many journals were started at the same time.</source>
        <translation>Zu viele Journale wurden zur selben Zeit begonnen.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Rules</source>
        <translation>Regeln</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Active Rules</source>
        <translation>Aktive Regeln</translation>
    </message>
    <message>
        <source>Rule</source>
        <translation>Regel</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>Clear list</source>
        <translation>Liste leeren</translation>
    </message>
    <message>
        <source>File List</source>
        <translation>Dateiliste</translation>
    </message>
    <message>
        <source>Name Filter</source>
        <translation>Namensfilter</translation>
    </message>
    <message>
        <source>*.*</source>
        <translation>*.*</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Show full path</source>
        <translation>Vollständigen Pfad anzeigen</translation>
    </message>
    <message>
        <source>Application Log</source>
        <translation>Anwendungsprotokoll</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Meldung</translation>
    </message>
    <message>
        <source>Save logs</source>
        <translation>Protokolle speichern</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Include debug messages</source>
        <translation>Debug-Meldungen einbeziehen</translation>
    </message>
    <message>
        <source>Debug</source>
        <translation>Debug</translation>
    </message>
    <message>
        <source>Open log directory</source>
        <translation>Protokollordner öffnen</translation>
    </message>
    <message>
        <source>Global Settings</source>
        <translation>Globale Einstellungen</translation>
    </message>
    <message>
        <source>Ctrl+G</source>
        <translation>Ctrl+G</translation>
    </message>
    <message>
        <source>Ctrl+L</source>
        <translation>Ctrl+L</translation>
    </message>
    <message>
        <source>File Explorer</source>
        <translation>Datei-Explorer</translation>
    </message>
    <message>
        <source>Application has been minimized.</source>
        <translation>Die Anwendung wurde minimiert.</translation>
    </message>
    <message>
        <source>Click the tray icon to show.</source>
        <translation>Klicken Sie auf das Symbol im Infobereich, um sie anzuzeigen.</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>Stay on Top</source>
        <translation>Immer im Vordergrund</translation>
    </message>
    <message>
        <source>Please support us if you like this software and want to keep our service alive.</source>
        <translation>Bitte unterstützen Sie uns, wenn Ihnen diese Software gefällt und Sie unseren Dienst erhalten möchten.</translation>
    </message>
    <message>
        <source>Thank you!</source>
        <translation>Vielen Dank!</translation>
    </message>
    <message>
        <source>Please wait</source>
        <translation>Bitte warten</translation>
    </message>
    <message>
        <source>Acquire files</source>
        <translation>Dateien erfassen</translation>
    </message>
    <message>
        <source>File renaming started</source>
        <translation>Umbenennen der Dateien gestartet</translation>
    </message>
    <message>
        <source>Processed</source>
        <translation>Verarbeitet</translation>
    </message>
    <message>
        <source>Report</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Reading the files&apos; metadata</source>
        <translation>Die Metadaten der Dateien werden gelesen</translation>
    </message>
    <message>
        <source>The kind of rule to add</source>
        <translation>Die Art der Regel, die hinzugefügt wird</translation>
    </message>
    <message>
        <source>Add a rule with these settings to the active rules</source>
        <translation>Eine Regel mit diesen Einstellungen zu den aktiven Regeln hinzufügen</translation>
    </message>
    <message>
        <source>The rules, applied to each name from top to bottom</source>
        <translation>Die Regeln, von oben nach unten auf jeden Namen angewandt</translation>
    </message>
    <message>
        <source>Move the selected rule up</source>
        <translation>Die gewählte Regel nach oben verschieben</translation>
    </message>
    <message>
        <source>Move Rule Up</source>
        <translation>Regel nach oben</translation>
    </message>
    <message>
        <source>Remove the selected rule</source>
        <translation>Die gewählte Regel entfernen</translation>
    </message>
    <message>
        <source>Remove Rule</source>
        <translation>Regel entfernen</translation>
    </message>
    <message>
        <source>Move the selected rule down</source>
        <translation>Die gewählte Regel nach unten verschieben</translation>
    </message>
    <message>
        <source>Move Rule Down</source>
        <translation>Regel nach unten</translation>
    </message>
    <message>
        <source>Remove all active rules</source>
        <translation>Alle aktiven Regeln entfernen</translation>
    </message>
    <message>
        <source>Clear Rules</source>
        <translation>Regeln leeren</translation>
    </message>
    <message>
        <source>Patterns of the files taken from an added folder, separated by &quot;;&quot;, for example *.jpg;*.png</source>
        <translation>Muster der Dateien, die aus einem hinzugefügten Ordner übernommen werden, getrennt durch &quot;;&quot;, zum Beispiel *.jpg;*.png</translation>
    </message>
    <message>
        <source>Clear the name filter</source>
        <translation>Den Namensfilter leeren</translation>
    </message>
    <message>
        <source>Clear Name Filter</source>
        <translation>Namensfilter leeren</translation>
    </message>
    <message>
        <source>The files to rename; drop files and folders here</source>
        <translation>Die umzubenennenden Dateien; Dateien und Ordner hier ablegen</translation>
    </message>
    <message>
        <source>Move the selected file up</source>
        <translation>Die gewählte Datei nach oben verschieben</translation>
    </message>
    <message>
        <source>Move File Up</source>
        <translation>Datei nach oben</translation>
    </message>
    <message>
        <source>Remove the selected files from the list</source>
        <translation>Die gewählten Dateien aus der Liste entfernen</translation>
    </message>
    <message>
        <source>Remove Files</source>
        <translation>Dateien entfernen</translation>
    </message>
    <message>
        <source>Move the selected file down</source>
        <translation>Die gewählte Datei nach unten verschieben</translation>
    </message>
    <message>
        <source>Move File Down</source>
        <translation>Datei nach unten</translation>
    </message>
    <message>
        <source>Remove all files from the list</source>
        <translation>Alle Dateien aus der Liste entfernen</translation>
    </message>
    <message>
        <source>Add files to the list (Ctrl+O)</source>
        <translation>Dateien zur Liste hinzufügen (Strg+O)</translation>
    </message>
    <message>
        <source>Add files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Add Files…</source>
        <translation>Dateien hinzufügen…</translation>
    </message>
    <message>
        <source>Add the files of a folder to the list (Ctrl+Shift+O)</source>
        <translation>Die Dateien eines Ordners zur Liste hinzufügen (Strg+Umschalt+O)</translation>
    </message>
    <message>
        <source>Add folder</source>
        <translation>Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Add Folder…</source>
        <translation>Ordner hinzufügen…</translation>
    </message>
    <message>
        <source>Sort the file list</source>
        <translation>Dateiliste sortieren</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <source>Preview summary</source>
        <translation>Zusammenfassung der Vorschau</translation>
    </message>
    <message>
        <source>Show the new name of every file</source>
        <translation>Den neuen Namen jeder Datei zeigen</translation>
    </message>
    <message>
        <source>Rename the listed files</source>
        <translation>Die aufgelisteten Dateien umbenennen</translation>
    </message>
    <message>
        <source>The messages of the program</source>
        <translation>Die Meldungen des Programms</translation>
    </message>
    <message>
        <source>Open the folder of the log files</source>
        <translation>Den Ordner der Protokolldateien öffnen</translation>
    </message>
    <message>
        <source>Open Log Folder</source>
        <translation>Protokollordner öffnen</translation>
    </message>
    <message>
        <source>Remove all messages from the log</source>
        <translation>Alle Meldungen aus dem Protokoll entfernen</translation>
    </message>
    <message>
        <source>Clear Log</source>
        <translation>Protokoll leeren</translation>
    </message>
    <message>
        <source>Parlevo Website</source>
        <translation>Parlevo-Website</translation>
    </message>
    <message>
        <source>Visit our website</source>
        <translation>Besuchen Sie unsere Website</translation>
    </message>
    <message>
        <source>Drag files and folders from here to the file list</source>
        <translation>Dateien und Ordner von hier in die Dateiliste ziehen</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 Datei</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
    <message>
        <source>1 conflict</source>
        <translation>1 Konflikt</translation>
    </message>
    <message>
        <source>%1 conflicts</source>
        <translation>%1 Konflikte</translation>
    </message>
    <message>
        <source>%1: %2 to rename, %3 unchanged, %4</source>
        <translation>%1: %2 umzubenennen, %3 unverändert, %4</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Ordner hinzufügen</translation>
    </message>
    <message>
        <source>By &amp;Name</source>
        <translation>Nach &amp;Name</translation>
    </message>
    <message>
        <source>By &amp;Folder, then Name</source>
        <translation>Nach &amp;Ordner, dann Name</translation>
    </message>
    <message>
        <source>By &amp;Extension</source>
        <translation>Nach &amp;Endung</translation>
    </message>
    <message>
        <source>By &amp;Size</source>
        <translation>Nach &amp;Größe</translation>
    </message>
    <message>
        <source>By &amp;Date Modified</source>
        <translation>Nach Änderungs&amp;datum</translation>
    </message>
    <message>
        <source>&amp;Descending</source>
        <translation>&amp;Absteigend</translation>
    </message>
    <message>
        <source>Reading the files to sort them</source>
        <translation>Dateien werden zum Sortieren gelesen</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>Ctrl+Shift+O</source>
        <translation>Ctrl+Shift+O</translation>
    </message>
    <message>
        <source>Clear File List</source>
        <translation>Dateiliste leeren</translation>
    </message>
    <message>
        <source>Undo Last Run</source>
        <translation>Letzten Lauf rückgängig machen</translation>
    </message>
    <message>
        <source>Nothing to undo</source>
        <translation>Nichts rückgängig zu machen</translation>
    </message>
    <message>
        <source>Renames the files of the last run back to their old names (Ctrl+Z)</source>
        <translation>Benennt die Dateien des letzten Laufs zurück in ihre alten Namen (Strg+Z)</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation>Ctrl+Z</translation>
    </message>
    <message>
        <source>Undo the renaming of 1 file at %1</source>
        <translation>Das Umbenennen von 1 Datei um %1 rückgängig machen</translation>
    </message>
    <message>
        <source>Undo the renaming of %1 files at %2</source>
        <translation>Das Umbenennen von %1 Dateien um %2 rückgängig machen</translation>
    </message>
    <message>
        <source>Stop editing the rule and keep it as it was (Esc)</source>
        <translation>Die Bearbeitung der Regel beenden und sie unverändert lassen (Esc)</translation>
    </message>
    <message>
        <source>Cancel editing the rule</source>
        <translation>Bearbeitung der Regel abbrechen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Saved chains</source>
        <translation>Gespeicherte Ketten</translation>
    </message>
    <message>
        <source>The rule chains saved under a name</source>
        <translation>Die unter einem Namen gespeicherten Regelketten</translation>
    </message>
    <message>
        <source>Saved rule chains</source>
        <translation>Gespeicherte Regelketten</translation>
    </message>
    <message>
        <source>Replace the active rules by the chosen saved chain</source>
        <translation>Die aktiven Regeln durch die gewählte gespeicherte Kette ersetzen</translation>
    </message>
    <message>
        <source>Load the saved chain</source>
        <translation>Die gespeicherte Kette laden</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Save the active rules as a chain under a name</source>
        <translation>Die aktiven Regeln als Kette unter einem Namen speichern</translation>
    </message>
    <message>
        <source>Save the active rules as a chain</source>
        <translation>Die aktiven Regeln als Kette speichern</translation>
    </message>
    <message>
        <source>Save As…</source>
        <translation>Speichern unter…</translation>
    </message>
    <message>
        <source>Delete the chosen saved chain</source>
        <translation>Die gewählte gespeicherte Kette löschen</translation>
    </message>
    <message>
        <source>Delete the saved chain</source>
        <translation>Die gespeicherte Kette löschen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>The rule cannot be updated</source>
        <translation>Die Regel kann nicht aktualisiert werden</translation>
    </message>
    <message>
        <source>The rule cannot be added</source>
        <translation>Die Regel kann nicht hinzugefügt werden</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Replace the rule being edited by one with these settings</source>
        <translation>Die bearbeitete Regel durch eine mit diesen Einstellungen ersetzen</translation>
    </message>
    <message>
        <source>Save Rule Chain</source>
        <translation>Regelkette speichern</translation>
    </message>
    <message>
        <source>Name of the chain:</source>
        <translation>Name der Kette:</translation>
    </message>
    <message>
        <source>A chain needs a name that does not start with a dot.</source>
        <translation>Eine Kette braucht einen Namen, der nicht mit einem Punkt beginnt.</translation>
    </message>
    <message>
        <source>A chain named &quot;%1&quot; exists. Replace it?</source>
        <translation>Eine Kette namens „%1“ gibt es schon. Ersetzen?</translation>
    </message>
    <message>
        <source>The chain could not be saved to %1: %2</source>
        <translation>Die Kette konnte nicht in %1 gespeichert werden: %2</translation>
    </message>
    <message>
        <source>It holds a rule this version does not have.</source>
        <translation>Sie enthält eine Regel, die diese Version nicht kennt.</translation>
    </message>
    <message>
        <source>Load Rule Chain</source>
        <translation>Regelkette laden</translation>
    </message>
    <message>
        <source>The chain &quot;%1&quot; cannot be loaded; the active rules stay as they are.

%2</source>
        <translation>Die Kette „%1“ kann nicht geladen werden; die aktiven Regeln bleiben, wie sie sind.

%2</translation>
    </message>
    <message>
        <source>Delete Rule Chain</source>
        <translation>Regelkette löschen</translation>
    </message>
    <message>
        <source>Delete the saved chain &quot;%1&quot;?</source>
        <translation>Die gespeicherte Kette „%1“ löschen?</translation>
    </message>
    <message>
        <source>The chain &quot;%1&quot; could not be deleted: %2</source>
        <translation>Die Kette „%1“ konnte nicht gelöscht werden: %2</translation>
    </message>
    <message>
        <source>Renamed back</source>
        <translation>Zurückbenannt</translation>
    </message>
    <message>
        <source>The file lacks %1; the rule&apos;s fallback text stands in its place.</source>
        <translation>Der Datei fehlt %1; an seiner Stelle steht der Ersatztext der Regel.</translation>
    </message>
    <message>
        <source>1 path was not found</source>
        <translation>1 Pfad wurde nicht gefunden</translation>
    </message>
    <message>
        <source>%1 paths were not found</source>
        <translation>%1 Pfade wurden nicht gefunden</translation>
    </message>
    <message>
        <source>By Date &amp;Taken</source>
        <translation>Nach Aufnahmeda&amp;tum</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Renames the files of the last undone run again (Ctrl+Shift+Z)</source>
        <translation>Benennt die Dateien des zuletzt rückgängig gemachten Laufs erneut um (Strg+Umschalt+Z)</translation>
    </message>
    <message>
        <source>Ctrl+Shift+Z</source>
        <translation>Ctrl+Shift+Z</translation>
    </message>
    <message>
        <source>Nothing to redo</source>
        <translation>Nichts zu wiederholen</translation>
    </message>
    <message>
        <source>Rename again the files of the run of %1 (Ctrl+Shift+Z)</source>
        <translation>Die Dateien des Laufs von %1 erneut umbenennen (Strg+Umschalt+Z)</translation>
    </message>
    <message>
        <source>%1 → %2</source>
        <translation>%1 → %2</translation>
    </message>
    <message>
        <source>Undo this run</source>
        <translation>Diesen Lauf rückgängig machen</translation>
    </message>
    <message>
        <source>Undo this run and the %1 after it</source>
        <translation>Diesen Lauf und die %1 danach rückgängig machen</translation>
    </message>
    <message>
        <source>The run cannot be redone: its journal %1 does not read: %2</source>
        <translation>Der Lauf kann nicht wiederholt werden: Sein Journal %1 ist nicht lesbar: %2</translation>
    </message>
    <message>
        <source>Redo of the run of %1 started</source>
        <translation>Wiederholung des Laufs von %1 begonnen</translation>
    </message>
    <message>
        <source>When a name is taken:</source>
        <translation>Wenn ein Name vergeben ist:</translation>
    </message>
    <message>
        <source>What the run does with a file whose new name another file has or gets</source>
        <translation>Was der Lauf mit einer Datei tut, deren neuen Namen eine andere Datei hat oder erhält</translation>
    </message>
    <message>
        <source>When a name is taken</source>
        <translation>Wenn ein Name vergeben ist</translation>
    </message>
    <message>
        <source>Mark as conflict</source>
        <translation>Als Konflikt markieren</translation>
    </message>
    <message>
        <source>Add a number</source>
        <translation>Eine Nummer anfügen</translation>
    </message>
    <message>
        <source>Leave the file as it is</source>
        <translation>Die Datei lassen, wie sie ist</translation>
    </message>
    <message>
        <source>How the number is written before the extension, shown for the number 2, for example &quot; (2)&quot; or &quot;_02&quot;</source>
        <translation>Wie die Nummer vor der Endung geschrieben wird, gezeigt für die Nummer 2, zum Beispiel &quot; (2)&quot; oder &quot;_02&quot;</translation>
    </message>
    <message>
        <source>Number pattern</source>
        <translation>Nummernmuster</translation>
    </message>
    <message>
        <source>Edit New Names…</source>
        <translation>Neue Namen bearbeiten…</translation>
    </message>
    <message>
        <source>Edit every file&apos;s new name as text (Ctrl+E)</source>
        <translation>Den neuen Namen jeder Datei als Text bearbeiten (Strg+E)</translation>
    </message>
    <message>
        <source>Edit every file&apos;s new name as text</source>
        <translation>Den neuen Namen jeder Datei als Text bearbeiten</translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation>Ctrl+E</translation>
    </message>
    <message>
        <source>Import Names…</source>
        <translation>Namen importieren…</translation>
    </message>
    <message>
        <source>Take the new names from a text or CSV file</source>
        <translation>Die neuen Namen aus einer Text- oder CSV-Datei übernehmen</translation>
    </message>
    <message>
        <source>%1: %2 to rename, %3 numbered, %4 unchanged</source>
        <translation>%1: %2 umzubenennen, %3 nummeriert, %4 unverändert</translation>
    </message>
    <message>
        <source>Reset Name</source>
        <translation>Namen zurücksetzen</translation>
    </message>
    <message>
        <source>Give the selected files back to the rule chain</source>
        <translation>Die gewählten Dateien wieder der Regelkette überlassen</translation>
    </message>
    <message>
        <source>Import Names</source>
        <translation>Namen importieren</translation>
    </message>
    <message>
        <source>Name lists (*.txt *.csv);;All files (*)</source>
        <translation>Namenslisten (*.txt *.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The names in %1 cannot be read: %2</source>
        <translation>Die Namen in %1 können nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Rename listed files that share a base name as one, and take their sidecar files along</source>
        <translation>Aufgelistete Dateien mit gleichem Grundnamen gemeinsam umbenennen und ihre Begleitdateien mitnehmen</translation>
    </message>
    <message>
        <source>Rename companion files</source>
        <translation>Zugehörige Dateien mit umbenennen</translation>
    </message>
    <message>
        <source>Extensions of the sidecar files that follow their photo even when they are not listed, separated by commas</source>
        <translation>Endungen der Begleitdateien, die ihrem Foto folgen, auch wenn sie nicht in der Liste stehen, durch Kommas getrennt</translation>
    </message>
    <message>
        <source>Sidecar extensions</source>
        <translation>Endungen der Begleitdateien</translation>
    </message>
    <message>
        <source>Renamed with %1</source>
        <translation>Wird mit %1 umbenannt</translation>
    </message>
    <message>
        <source>Moves with it: %1</source>
        <translation>Wird mit umbenannt: %1</translation>
    </message>
    <message>
        <source> (1 companion file not in the list)</source>
        <translation> (1 zugehörige Datei nicht in der Liste)</translation>
    </message>
    <message>
        <source> (%1 companion files not in the list)</source>
        <translation> (%1 zugehörige Dateien nicht in der Liste)</translation>
    </message>
</context>
<context>
    <name>NameListReader</name>
    <message>
        <source>%1 is not a regular file.</source>
        <translation>%1 ist keine reguläre Datei.</translation>
    </message>
    <message>
        <source>The file is larger than %1 MB.</source>
        <translation>Die Datei ist größer als %1 MB.</translation>
    </message>
    <message>
        <source>The file could not be read: %1</source>
        <translation>Die Datei konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>The file has more than %1 lines.</source>
        <translation>Die Datei hat mehr als %1 Zeilen.</translation>
    </message>
    <message>
        <source>Line %1 is longer than %2 bytes.</source>
        <translation>Zeile %1 ist länger als %2 Bytes.</translation>
    </message>
    <message>
        <source>Line %1 holds a NUL character.</source>
        <translation>Zeile %1 enthält ein NUL-Zeichen.</translation>
    </message>
    <message>
        <source>Line %1 is not valid UTF-8 text.</source>
        <translation>Zeile %1 ist kein gültiger UTF-8-Text.</translation>
    </message>
    <message>
        <source>Line %1 has a quote that is not closed.</source>
        <translation>Zeile %1 hat ein Anführungszeichen, das nicht geschlossen wird.</translation>
    </message>
    <message>
        <source>Line %1 has one column; each line needs the current name and the new name.</source>
        <translation>Zeile %1 hat nur eine Spalte; jede Zeile braucht den jetzigen und den neuen Namen.</translation>
    </message>
</context>
<context>
    <name>NameWorker</name>
    <message>
        <source>The rules took too long on this name: it keeps its name.</source>
        <translation>Die Regeln brauchten für diesen Namen zu lange: er bleibt, wie er ist.</translation>
    </message>
    <message>
        <source>The rules took too long on other names: this one was not tried and keeps its name.</source>
        <translation>Die Regeln brauchten für andere Namen zu lange: dieser wurde nicht versucht und bleibt, wie er ist.</translation>
    </message>
</context>
<context>
    <name>PlanPrinter</name>
    <message>
        <source>rename</source>
        <translation>umbenennen</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>unverändert</translation>
    </message>
    <message>
        <source>conflict</source>
        <translation>Konflikt</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 Datei</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
    <message>
        <source>1 conflict</source>
        <translation>1 Konflikt</translation>
    </message>
    <message>
        <source>%1 conflicts</source>
        <translation>%1 Konflikte</translation>
    </message>
    <message>
        <source>%1: %2 to rename, %3 unchanged, %4</source>
        <translation>%1: %2 umzubenennen, %3 unverändert, %4</translation>
    </message>
    <message>
        <source>Cancelled: %1 files were not reached.</source>
        <translation>Abgebrochen: %1 Dateien wurden nicht erreicht.</translation>
    </message>
</context>
<context>
    <name>ProgressDialog</name>
    <message>
        <source>Stop before the next step; what is done stays done</source>
        <translation>Vor dem nächsten Schritt anhalten; was erledigt ist, bleibt erledigt</translation>
    </message>
</context>
<context>
    <name>QDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>RecoveryPrompt</name>
    <message>
        <source>Renaming interrupted</source>
        <translation>Umbenennen unterbrochen</translation>
    </message>
    <message>
        <source>Takes every file of the interrupted renaming back to its old name</source>
        <translation>Bringt jede Datei des unterbrochenen Umbenennens zurück zu ihrem alten Namen</translation>
    </message>
    <message>
        <source>Leaves the files renamed so far under their new names</source>
        <translation>Lässt die bisher umbenannten Dateien unter ihren neuen Namen</translation>
    </message>
    <message>
        <source>1 file was not reached by the interrupted renaming and keeps its old name.</source>
        <translation>1 Datei wurde vom unterbrochenen Umbenennen nicht erreicht und behält ihren alten Namen.</translation>
    </message>
    <message>
        <source>%1 files were not reached by the interrupted renaming and keep their old names.</source>
        <translation>%1 Dateien wurden vom unterbrochenen Umbenennen nicht erreicht und behalten ihre alten Namen.</translation>
    </message>
    <message>
        <source>Renamed back</source>
        <translation>Zurückbenannt</translation>
    </message>
    <message>
        <source>Kept</source>
        <translation>Behalten</translation>
    </message>
</context>
<context>
    <name>RenameCommand</name>
    <message>
        <source>There is no saved chain named &quot;%1&quot;.</source>
        <translation>Es gibt keine gespeicherte Kette namens „%1“.</translation>
    </message>
    <message>
        <source>A renaming was interrupted and is not settled yet. Open Parlevo to settle it, or take it back with &quot;parlevo undo&quot;.</source>
        <translation>Eine Umbenennung wurde unterbrochen und ist noch nicht abgeschlossen. Öffnen Sie Parlevo, um sie abzuschließen, oder nehmen Sie sie mit „parlevo undo“ zurück.</translation>
    </message>
    <message>
        <source>Stopped: nothing was renamed.</source>
        <translation>Angehalten: nichts wurde umbenannt.</translation>
    </message>
    <message>
        <source>Planning</source>
        <translation>Planung</translation>
    </message>
    <message>
        <source>Nobody can be asked whether to rename: add --yes to rename without asking, or --dry-run to see the plan only.</source>
        <translation>Niemand kann gefragt werden, ob umbenannt werden soll: Fügen Sie --yes hinzu, um ohne Rückfrage umzubenennen, oder --dry-run, um nur den Plan zu sehen.</translation>
    </message>
    <message>
        <source>Rename 1 file? [y/N]</source>
        <translation>1 Datei umbenennen? [j/N]</translation>
    </message>
    <message>
        <source>Rename %1 files? [y/N]</source>
        <translation>%1 Dateien umbenennen? [j/N]</translation>
    </message>
    <message>
        <source>Nothing was renamed.</source>
        <translation>Nichts wurde umbenannt.</translation>
    </message>
    <message>
        <source>%1: there is no such file or folder.</source>
        <translation>%1: Diese Datei oder diesen Ordner gibt es nicht.</translation>
    </message>
    <message>
        <source>%1: the folder cannot be read.</source>
        <translation>%1: Der Ordner kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Files found</source>
        <translation>Gefundene Dateien</translation>
    </message>
    <message>
        <source>File renaming started by a command</source>
        <translation>Umbenennen der Dateien durch einen Befehl gestartet</translation>
    </message>
    <message>
        <source>Renamed</source>
        <translation>Umbenannt</translation>
    </message>
    <message>
        <source>Reading the files&apos; fields</source>
        <translation>Felder der Dateien werden gelesen</translation>
    </message>
</context>
<context>
    <name>RenamePlan</name>
    <message>
        <source>An earlier file of the list gets the same new name: %1</source>
        <translation>Eine frühere Datei der Liste erhält denselben neuen Namen: %1</translation>
    </message>
    <message>
        <source>A file of the new name exists and is not in the list.</source>
        <translation>Eine Datei mit dem neuen Namen existiert und steht nicht in der Liste.</translation>
    </message>
    <message>
        <source>The new name is taken by a listed file that keeps its name: %1</source>
        <translation>Der neue Name gehört einer Datei der Liste, die ihren Namen behält: %1</translation>
    </message>
    <message>
        <source>The file no longer exists.</source>
        <translation>Die Datei existiert nicht mehr.</translation>
    </message>
    <message>
        <source>Its folder has been replaced since the file was added.</source>
        <translation>Ihr Ordner wurde ersetzt, seit die Datei hinzugefügt wurde.</translation>
    </message>
    <message>
        <source>The new name is empty.</source>
        <translation>Der neue Name ist leer.</translation>
    </message>
    <message>
        <source>The new name &quot;.&quot; or &quot;..&quot; is not a file name.</source>
        <translation>Der neue Name &quot;.&quot; oder &quot;..&quot; ist kein Dateiname.</translation>
    </message>
    <message>
        <source>The new name holds a &quot;/&quot;.</source>
        <translation>Der neue Name enthält ein &quot;/&quot;.</translation>
    </message>
    <message>
        <source>The new name holds a character or a name the system does not allow.</source>
        <translation>Der neue Name enthält ein Zeichen oder einen Namen, den das System nicht erlaubt.</translation>
    </message>
    <message>
        <source>The new name is longer than the file system allows.</source>
        <translation>Der neue Name ist länger, als das Dateisystem erlaubt.</translation>
    </message>
    <message>
        <source>The new name cannot be written in the file system&apos;s encoding.</source>
        <translation>Der neue Name lässt sich in der Kodierung des Dateisystems nicht schreiben.</translation>
    </message>
    <message>
        <source>The listed path does not name a file.</source>
        <translation>Der aufgeführte Pfad bezeichnet keine Datei.</translation>
    </message>
    <message>
        <source>Named by hand.</source>
        <translation>Von Hand benannt.</translation>
    </message>
    <message>
        <source>The name %1 is taken; numbered</source>
        <translation>Der Name %1 ist vergeben; nummeriert</translation>
    </message>
    <message>
        <source>The name %1 is taken; the file keeps its name.</source>
        <translation>Der Name %1 ist vergeben; die Datei behält ihren Namen.</translation>
    </message>
    <message>
        <source>A file that moves with it cannot be renamed: %1</source>
        <translation>Eine Datei, die mit ihr umbenannt wird, kann nicht umbenannt werden: %1</translation>
    </message>
</context>
<context>
    <name>RenameRun</name>
    <message>
        <source>Its folder has been replaced since the file was added.</source>
        <translation>Ihr Ordner wurde ersetzt, seit die Datei hinzugefügt wurde.</translation>
    </message>
    <message>
        <source>Another file of its cycle could not be moved.</source>
        <translation>Eine andere Datei ihres Ringtauschs konnte nicht verschoben werden.</translation>
    </message>
    <message>
        <source>The file is now named %1.</source>
        <translation>Die Datei heißt jetzt %1.</translation>
    </message>
    <message>
        <source>Another file has taken its name since.</source>
        <translation>Eine andere Datei hat inzwischen ihren Namen übernommen.</translation>
    </message>
</context>
<context>
    <name>ReportBox</name>
    <message>
        <source>Report</source>
        <translation>Bericht</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Gesamt</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>The renaming was cancelled: 1 file was not reached and keeps its name.</source>
        <translation>Das Umbenennen wurde abgebrochen: 1 Datei wurde nicht erreicht und behält ihren Namen.</translation>
    </message>
    <message>
        <source>The renaming was cancelled: %1 files were not reached and keep their names.</source>
        <translation>Das Umbenennen wurde abgebrochen: %1 Dateien wurden nicht erreicht und behalten ihre Namen.</translation>
    </message>
    <message>
        <source>The undo was cancelled: 1 file was not reached and keeps its new name.</source>
        <translation>Das Rückgängigmachen wurde abgebrochen: 1 Datei wurde nicht erreicht und behält ihren neuen Namen.</translation>
    </message>
    <message>
        <source>The undo was cancelled: %1 files were not reached and keep their new names.</source>
        <translation>Das Rückgängigmachen wurde abgebrochen: %1 Dateien wurden nicht erreicht und behalten ihre neuen Namen.</translation>
    </message>
</context>
<context>
    <name>RuleChainBounds</name>
    <message>
        <source>The file is damaged (%1).</source>
        <translation>Die Datei ist beschädigt (%1).</translation>
    </message>
    <message>
        <source>it is larger than %1 MiB</source>
        <translation>sie ist größer als %1 MiB</translation>
    </message>
    <message>
        <source>it has a document type declaration</source>
        <translation>sie enthält eine Dokumenttyp-Deklaration</translation>
    </message>
    <message>
        <source>it refers to an entity</source>
        <translation>sie verweist auf eine Entität</translation>
    </message>
    <message>
        <source>its elements are nested too deep</source>
        <translation>ihre Elemente sind zu tief verschachtelt</translation>
    </message>
    <message>
        <source>an element has too many attributes</source>
        <translation>ein Element hat zu viele Attribute</translation>
    </message>
    <message>
        <source>it has too many elements</source>
        <translation>sie hat zu viele Elemente</translation>
    </message>
    <message>
        <source>it has too many special characters</source>
        <translation>sie enthält zu viele Sonderzeichen</translation>
    </message>
    <message>
        <source>The file is damaged (line %1: %2).</source>
        <translation>Die Datei ist beschädigt (Zeile %1: %2).</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>sie ist keine gewöhnliche Datei</translation>
    </message>
</context>
<context>
    <name>RuleChainXml</name>
    <message>
        <source>the value &quot;%1&quot; of %2 cannot be used</source>
        <translation>der Wert „%1“ von %2 ist nicht verwendbar</translation>
    </message>
    <message>
        <source>the rule kind &quot;%1&quot; is unknown</source>
        <translation>die Regelart „%1“ ist unbekannt</translation>
    </message>
    <message>
        <source>The file is damaged (line %1: %2).</source>
        <translation>Die Datei ist beschädigt (Zeile %1: %2).</translation>
    </message>
    <message>
        <source>The file is not a rule chain of Parlevo.</source>
        <translation>Die Datei ist keine Regelkette von Parlevo.</translation>
    </message>
    <message>
        <source>The file is damaged (it has no valid version).</source>
        <translation>Die Datei ist beschädigt (sie hat keine gültige Version).</translation>
    </message>
    <message>
        <source>The rule chain was saved by a newer version of Parlevo (format %1; this version reads up to %2).</source>
        <translation>Die Regelkette wurde von einer neueren Version von Parlevo gespeichert (Format %1; diese Version liest bis %2).</translation>
    </message>
    <message>
        <source>the element &quot;%1&quot; is unknown</source>
        <translation>das Element „%1“ ist unbekannt</translation>
    </message>
</context>
<context>
    <name>RuleChainXml::Attributes</name>
    <message>
        <source>the value &quot;%1&quot; of %2 cannot be used</source>
        <translation>der Wert „%1“ von %2 ist nicht verwendbar</translation>
    </message>
</context>
<context>
    <name>Rules</name>
    <message>
        <source>Start</source>
        <translation>Anfang</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Start Number</source>
        <translation>Startnummer</translation>
    </message>
    <message>
        <source>Lowercase letters</source>
        <translation>Kleinbuchstaben</translation>
    </message>
    <message>
        <source>Uppercase letters</source>
        <translation>Großbuchstaben</translation>
    </message>
    <message>
        <source>Uppercase first letter of each word</source>
        <translation>Erster Buchstabe jedes Wortes groß</translation>
    </message>
    <message>
        <source>Trim</source>
        <translation>Kürzen</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Replace what</source>
        <translation>Suchen nach</translation>
    </message>
    <message>
        <source>Replace with</source>
        <translation>Ersetzen durch</translation>
    </message>
    <message>
        <source>Regular Expression</source>
        <translation>Regulärer Ausdruck</translation>
    </message>
    <message>
        <source>Insert Text</source>
        <translation>Text einfügen</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Enumerate</source>
        <translation>Nummerieren</translation>
    </message>
    <message>
        <source>Leading Zeros</source>
        <translation>Führende Nullen</translation>
    </message>
    <message>
        <source>Change Case</source>
        <translation>Groß-/Kleinschreibung</translation>
    </message>
    <message>
        <source>Ignore File Extension</source>
        <translation>Dateiendung ignorieren</translation>
    </message>
    <message>
        <source>Date taken</source>
        <translation>Aufnahmedatum</translation>
    </message>
    <message>
        <source>Camera maker</source>
        <translation>Kamerahersteller</translation>
    </message>
    <message>
        <source>Camera model</source>
        <translation>Kameramodell</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Interpret</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Track number</source>
        <translation>Titelnummer</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>Date modified</source>
        <translation>Änderungsdatum</translation>
    </message>
    <message>
        <source>Size in bytes</source>
        <translation>Größe in Bytes</translation>
    </message>
    <message>
        <source>Insert Metadata</source>
        <translation>Metadaten einfügen</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>Date format</source>
        <translation>Datumsformat</translation>
    </message>
    <message>
        <source>If missing</source>
        <translation>Falls fehlend</translation>
    </message>
    <message>
        <source>The field of the file that goes into the new name</source>
        <translation>Das Feld der Datei, das in den neuen Namen kommt</translation>
    </message>
    <message>
        <source>How dates are written: yyyy year, MM month, dd day, HH hour, mm minute, ss second</source>
        <translation>Wie Daten geschrieben werden: yyyy Jahr, MM Monat, dd Tag, HH Stunde, mm Minute, ss Sekunde</translation>
    </message>
    <message>
        <source>The text for files that lack the field (may be empty)</source>
        <translation>Der Text für Dateien ohne dieses Feld (darf leer sein)</translation>
    </message>
    <message>
        <source>Where the field goes, in characters from the start or the end</source>
        <translation>Wohin das Feld kommt, in Zeichen vom Anfang oder vom Ende</translation>
    </message>
    <message>
        <source>Count from the start</source>
        <translation>Vom Anfang zählen</translation>
    </message>
    <message>
        <source>Count the position from the start of the name</source>
        <translation>Die Position vom Anfang des Namens an zählen</translation>
    </message>
    <message>
        <source>Count from the end</source>
        <translation>Vom Ende zählen</translation>
    </message>
    <message>
        <source>Count the position from the end of the name</source>
        <translation>Die Position vom Ende des Namens an zählen</translation>
    </message>
    <message>
        <source>Take the search text as a regular expression</source>
        <translation>Den Suchtext als regulären Ausdruck nehmen</translation>
    </message>
    <message>
        <source>Ignore case</source>
        <translation>Groß-/Kleinschreibung ignorieren</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Schritt</translation>
    </message>
    <message>
        <source>The regular expression is not valid: %1</source>
        <translation>Der reguläre Ausdruck ist ungültig: %1</translation>
    </message>
    <message>
        <source>Find the text whatever the case of its letters</source>
        <translation>Den Text unabhängig von Groß- und Kleinschreibung finden</translation>
    </message>
    <message>
        <source>Added to the number from one file to the next; negative counts down</source>
        <translation>Wird von Datei zu Datei zur Zahl addiert; negativ zählt abwärts</translation>
    </message>
    <message>
        <source>A &quot;}&quot; closes no field; write &quot;}}&quot; for a brace.</source>
        <translation>Ein „}“ schließt kein Feld; für eine Klammer „}}“ schreiben.</translation>
    </message>
    <message>
        <source>A field cannot hold &quot;{&quot;; write &quot;\{&quot; for a brace in it.</source>
        <translation>Ein Feld kann kein „{“ enthalten; für eine Klammer darin „\{“ schreiben.</translation>
    </message>
    <message>
        <source>The field is not closed: a &quot;}&quot; is missing.</source>
        <translation>Das Feld ist nicht geschlossen: Ein „}“ fehlt.</translation>
    </message>
    <message>
        <source>The field has no name.</source>
        <translation>Das Feld hat keinen Namen.</translation>
    </message>
    <message>
        <source>The value &quot;%1&quot; cannot be used for the field &quot;%2&quot;.</source>
        <translation>Der Wert „%1“ ist für das Feld „%2“ nicht verwendbar.</translation>
    </message>
    <message>
        <source>The field &quot;%1&quot; takes no value.</source>
        <translation>Das Feld „%1“ nimmt keinen Wert.</translation>
    </message>
    <message>
        <source>The counter&apos;s start must be a whole number from %1 to %2.</source>
        <translation>Der Start des Zählers muss eine ganze Zahl von %1 bis %2 sein.</translation>
    </message>
    <message>
        <source>The counter&apos;s step must be a whole number from %1 to %2.</source>
        <translation>Die Schrittweite des Zählers muss eine ganze Zahl von %1 bis %2 sein.</translation>
    </message>
    <message>
        <source>The counter&apos;s option &quot;%1&quot; is unknown; use a width, start=, step= or folder.</source>
        <translation>Die Option „%1“ des Zählers ist unbekannt; möglich sind eine Breite, start=, step= oder folder.</translation>
    </message>
    <message>
        <source>There is no group %1.</source>
        <translation>Es gibt keine Gruppe %1.</translation>
    </message>
    <message>
        <source>The hash &quot;%1&quot; can be cut to 1 to 64 characters.</source>
        <translation>Der Hash „%1“ lässt sich auf 1 bis 64 Zeichen kürzen.</translation>
    </message>
    <message>
        <source>The field &quot;%1&quot; is unknown.</source>
        <translation>Das Feld „%1“ ist unbekannt.</translation>
    </message>
    <message>
        <source>The transform &quot;%1&quot; is unknown.</source>
        <translation>Die Umwandlung „%1“ ist unbekannt.</translation>
    </message>
    <message>
        <source>The transform &quot;%1&quot; needs a number of characters, as in &quot;%1:3&quot;.</source>
        <translation>Die Umwandlung „%1“ braucht eine Anzahl Zeichen, wie in „%1:3“.</translation>
    </message>
    <message>
        <source>The transform &quot;%1&quot; takes no value.</source>
        <translation>Die Umwandlung „%1“ nimmt keinen Wert.</translation>
    </message>
    <message>
        <source>Groups need a Match expression.</source>
        <translation>Gruppen brauchen einen Suchausdruck.</translation>
    </message>
    <message>
        <source>The Match expression has no group named &quot;%1&quot;.</source>
        <translation>Der Suchausdruck hat keine Gruppe namens „%1“.</translation>
    </message>
    <message>
        <source>The Match expression has no group %1.</source>
        <translation>Der Suchausdruck hat keine Gruppe %1.</translation>
    </message>
    <message>
        <source>its %1 hash</source>
        <translation>ihren %1-Hash</translation>
    </message>
    <message>
        <source>The Match expression is not valid at character %1: %2</source>
        <translation>Der Suchausdruck ist bei Zeichen %1 ungültig: %2</translation>
    </message>
    <message>
        <source>The template is not valid at character %1: %2</source>
        <translation>Die Vorlage ist bei Zeichen %1 ungültig: %2</translation>
    </message>
    <message>
        <source>The name does not match the Format rule&apos;s expression and stays as it is.</source>
        <translation>Der Name passt nicht zum Suchausdruck der Vorlage-Regel und bleibt, wie er ist.</translation>
    </message>
    <message>
        <source>The Format rule&apos;s expression gave up on the name (it takes too many steps); the name stays as it is.</source>
        <translation>Der Suchausdruck der Vorlage-Regel hat beim Namen aufgegeben (er braucht zu viele Schritte); der Name bleibt, wie er ist.</translation>
    </message>
    <message>
        <source>Match</source>
        <translation>Suche</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Vorlage</translation>
    </message>
    <message>
        <source>The name so far, without its extension</source>
        <translation>Der bisherige Name ohne Endung</translation>
    </message>
    <message>
        <source>The extension with its dot</source>
        <translation>Die Endung mit ihrem Punkt</translation>
    </message>
    <message>
        <source>The file&apos;s name before the rules</source>
        <translation>Der Name der Datei vor den Regeln</translation>
    </message>
    <message>
        <source>The name of the file&apos;s folder</source>
        <translation>Der Name des Ordners der Datei</translation>
    </message>
    <message>
        <source>The name of the folder above it</source>
        <translation>Der Name des Ordners darüber</translation>
    </message>
    <message>
        <source>A counter of three digits: 001, 002, …</source>
        <translation>Ein Zähler mit drei Ziffern: 001, 002, …</translation>
    </message>
    <message>
        <source>A counter that starts again in each folder</source>
        <translation>Ein Zähler, der in jedem Ordner neu beginnt</translation>
    </message>
    <message>
        <source>A counter from 10 down</source>
        <translation>Ein Zähler von 10 abwärts</translation>
    </message>
    <message>
        <source>The date the picture was taken</source>
        <translation>Das Datum der Aufnahme</translation>
    </message>
    <message>
        <source>The date the file was last changed</source>
        <translation>Das Datum der letzten Änderung der Datei</translation>
    </message>
    <message>
        <source>The camera&apos;s maker</source>
        <translation>Der Hersteller der Kamera</translation>
    </message>
    <message>
        <source>The camera&apos;s model</source>
        <translation>Das Modell der Kamera</translation>
    </message>
    <message>
        <source>The picture&apos;s width in pixels</source>
        <translation>Die Breite des Bildes in Pixeln</translation>
    </message>
    <message>
        <source>The picture&apos;s height in pixels</source>
        <translation>Die Höhe des Bildes in Pixeln</translation>
    </message>
    <message>
        <source>The artist, or &quot;Unknown&quot; when missing</source>
        <translation>Der Interpret oder „Unknown“, wenn er fehlt</translation>
    </message>
    <message>
        <source>The album</source>
        <translation>Das Album</translation>
    </message>
    <message>
        <source>The title</source>
        <translation>Der Titel</translation>
    </message>
    <message>
        <source>The track number, two digits at least</source>
        <translation>Die Titelnummer, mindestens zweistellig</translation>
    </message>
    <message>
        <source>The year of the recording</source>
        <translation>Das Jahr der Aufnahme</translation>
    </message>
    <message>
        <source>The size in bytes</source>
        <translation>Die Größe in Bytes</translation>
    </message>
    <message>
        <source>The MD5 hash of the content</source>
        <translation>Der MD5-Hash des Inhalts</translation>
    </message>
    <message>
        <source>The SHA-1 hash of the content</source>
        <translation>Der SHA-1-Hash des Inhalts</translation>
    </message>
    <message>
        <source>The first 12 characters of the SHA-256 hash</source>
        <translation>Die ersten 12 Zeichen des SHA-256-Hashs</translation>
    </message>
    <message>
        <source>The CRC-32 of the content</source>
        <translation>Die CRC-32 des Inhalts</translation>
    </message>
    <message>
        <source>The fast XXH64 hash of the content</source>
        <translation>Der schnelle XXH64-Hash des Inhalts</translation>
    </message>
    <message>
        <source>The first group of the Match expression</source>
        <translation>Die erste Gruppe des Suchausdrucks</translation>
    </message>
    <message>
        <source>The Match expression&apos;s group of that name</source>
        <translation>Die Gruppe dieses Namens im Suchausdruck</translation>
    </message>
    <message>
        <source>In capitals</source>
        <translation>In Großbuchstaben</translation>
    </message>
    <message>
        <source>In small letters</source>
        <translation>In Kleinbuchstaben</translation>
    </message>
    <message>
        <source>Each word with a capital</source>
        <translation>Jedes Wort mit großem Anfangsbuchstaben</translation>
    </message>
    <message>
        <source>Without spaces at either end</source>
        <translation>Ohne Leerzeichen an beiden Enden</translation>
    </message>
    <message>
        <source>The first three characters</source>
        <translation>Die ersten drei Zeichen</translation>
    </message>
    <message>
        <source>The last three characters</source>
        <translation>Die letzten drei Zeichen</translation>
    </message>
    <message>
        <source>In plain ASCII letters</source>
        <translation>In einfachen ASCII-Buchstaben</translation>
    </message>
    <message>
        <source>The whole new name: text and fields in braces, as in {name} {n:3}{ext}</source>
        <translation>Der ganze neue Name: Text und Felder in geschweiften Klammern, wie in {name} {n:3}{ext}</translation>
    </message>
    <message>
        <source>A regular expression whose groups the template can use as {1} or {&lt;name&gt;}</source>
        <translation>Ein regulärer Ausdruck, dessen Gruppen die Vorlage als {1} oder {&lt;name&gt;} nutzen kann</translation>
    </message>
    <message>
        <source>Transforms</source>
        <translation>Umwandlungen</translation>
    </message>
    <message>
        <source>Template</source>
        <translation>Vorlage</translation>
    </message>
    <message>
        <source>Example</source>
        <translation>Beispiel</translation>
    </message>
    <message>
        <source>Match expression</source>
        <translation>Suchausdruck</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Optional</translation>
    </message>
    <message>
        <source>Insert Field</source>
        <translation>Feld einfügen</translation>
    </message>
    <message>
        <source>Insert a field at the cursor</source>
        <translation>Ein Feld an der Schreibmarke einfügen</translation>
    </message>
    <message>
        <source>Help on templates</source>
        <translation>Hilfe zu Vorlagen</translation>
    </message>
    <message>
        <source>How templates are written</source>
        <translation>Wie Vorlagen geschrieben werden</translation>
    </message>
    <message>
        <source>What the template makes of the current file&apos;s name</source>
        <translation>Was die Vorlage aus dem Namen der aktuellen Datei macht</translation>
    </message>
    <message>
        <source>Duration in seconds</source>
        <translation>Dauer in Sekunden</translation>
    </message>
    <message>
        <source>else %1</source>
        <translation>sonst %1</translation>
    </message>
    <message>
        <source>sub-seconds</source>
        <translation>Sekundenbruchteile</translation>
    </message>
    <message>
        <source>No other date</source>
        <translation>Kein anderes Datum</translation>
    </message>
    <message>
        <source>Else date</source>
        <translation>Sonst Datum</translation>
    </message>
    <message>
        <source>Clock shift</source>
        <translation>Uhrzeitkorrektur</translation>
    </message>
    <message>
        <source> h</source>
        <translation> h</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Sub-seconds</source>
        <translation>Sekundenbruchteile</translation>
    </message>
    <message>
        <source>The date written instead when the file lacks the chosen date</source>
        <translation>Das Datum, das stattdessen geschrieben wird, wenn der Datei das gewählte Datum fehlt</translation>
    </message>
    <message>
        <source>Clock shift in hours</source>
        <translation>Uhrzeitkorrektur in Stunden</translation>
    </message>
    <message>
        <source>Hours added to the dates, for a camera whose clock was wrong (may be negative)</source>
        <translation>Stunden, die zu den Daten addiert werden, für eine Kamera mit falsch gestellter Uhr (auch negativ)</translation>
    </message>
    <message>
        <source>Clock shift in minutes</source>
        <translation>Uhrzeitkorrektur in Minuten</translation>
    </message>
    <message>
        <source>Minutes added to the dates, besides the hours (may be negative)</source>
        <translation>Minuten, die zusätzlich zu den Stunden addiert werden (auch negativ)</translation>
    </message>
    <message>
        <source>Write the camera&apos;s fractions of a second where the date format has zzz, so the photos of a burst get names of their own</source>
        <translation>Die Sekundenbruchteile der Kamera dort schreiben, wo das Datumsformat zzz enthält, damit die Fotos einer Serie eigene Namen bekommen</translation>
    </message>
    <message>
        <source>Fields</source>
        <translation>Felder</translation>
    </message>
    <message>
        <source>The body of a JavaScript function that returns the new name as a text. It gets name (the name so far), stem and ext (the name split at its last dot), index (the row, from 0), folderIndex (the place in its folder, from 0), folder, original (the name before the rules) and, when asked for, fields (dateTaken, cameraMaker, cameraModel, width, height, artist, album, title, track, year, modified, size). Only the language&apos;s own objects are there: no files, network or programs. A name that takes longer than %1 ms is stopped.</source>
        <translation>Der Rumpf einer JavaScript-Funktion, die den neuen Namen als Text zurückgibt. Sie erhält name (den bisherigen Namen), stem und ext (den Namen am letzten Punkt geteilt), index (die Zeile, ab 0), folderIndex (die Stelle im Ordner, ab 0), folder, original (den Namen vor den Regeln) und, wenn gewünscht, fields (dateTaken, cameraMaker, cameraModel, width, height, artist, album, title, track, year, modified, size). Nur die Objekte der Sprache selbst sind da: keine Dateien, kein Netzwerk, keine Programme. Ein Name, der länger als %1 ms braucht, wird abgebrochen.</translation>
    </message>
    <message>
        <source>Script</source>
        <translation>Skript</translation>
    </message>
    <message>
        <source>return stem.toUpperCase() + (ext ? &apos;.&apos; + ext : &apos;&apos;);</source>
        <translation>return stem.toUpperCase() + (ext ? &apos;.&apos; + ext : &apos;&apos;);</translation>
    </message>
    <message>
        <source>Give the script the file&apos;s fields</source>
        <translation>Dem Skript die Felder der Datei geben</translation>
    </message>
    <message>
        <source>The script gets the object fields with the file&apos;s date taken, camera, artist and more; the run waits until they are read</source>
        <translation>Das Skript erhält das Objekt fields mit Aufnahmedatum, Kamera, Interpret und mehr; der Lauf wartet, bis sie gelesen sind</translation>
    </message>
    <message>
        <source>Why the script cannot rename the example file</source>
        <translation>Warum das Skript die Beispieldatei nicht umbenennen kann</translation>
    </message>
    <message>
        <source>What the script makes of the current file&apos;s name</source>
        <translation>Was das Skript aus dem Namen der aktuellen Datei macht</translation>
    </message>
    <message>
        <source>A date can fall back only to &quot;taken&quot; or &quot;modified&quot;, not to &quot;%1&quot;.</source>
        <translation>Ein Datum kann nur auf „taken“ oder „modified“ zurückfallen, nicht auf „%1“.</translation>
    </message>
    <message>
        <source>The clock shift &quot;%1&quot; is not hours and minutes from -%2:59 to +%2:59, as in &quot;shift=-1:30&quot;.</source>
        <translation>Die Uhrzeitkorrektur „%1“ ist keine Angabe in Stunden und Minuten von -%2:59 bis +%2:59, wie in „shift=-1:30“.</translation>
    </message>
    <message>
        <source>The date taken, else the date the file was last changed</source>
        <translation>Das Aufnahmedatum, sonst das Datum der letzten Änderung der Datei</translation>
    </message>
    <message>
        <source>The date taken an hour earlier, for a camera&apos;s clock</source>
        <translation>Das Aufnahmedatum eine Stunde früher, für die Uhr einer Kamera</translation>
    </message>
    <message>
        <source>The date taken with the camera&apos;s fractions of a second</source>
        <translation>Das Aufnahmedatum mit den Sekundenbruchteilen der Kamera</translation>
    </message>
    <message>
        <source>The length of a video in seconds</source>
        <translation>Die Länge eines Videos in Sekunden</translation>
    </message>
    <message>
        <source>The template is the whole new name. Text stands as it is; fields in braces are replaced: {name} the name so far without its extension, {ext} its extension, {original} the name before the rules, {folder} the folder, {folder:2} the one above it. {n} counts 1, 2, 3, …: {n:3} with three digits, {n:3,start=0,step=-1} from 0 down, {n:2,folder} again from the start in each folder. The files&apos; fields: {taken:yyyy-MM-dd}, {modified:yyyy-MM-dd}, {maker}, {model}, {width}, {height}, {artist}, {album}, {title}, {track}, {year}, {size}, {duration} (a video&apos;s length in seconds); a text after &quot;?&quot; stands in when a file lacks the field, as in {artist?Unknown}. Options follow a date&apos;s format after commas: else=modified (or else=taken) takes the other date when the file lacks this one, shift=-1:30 moves the date by hours and minutes, subsec gives zzz the camera&apos;s fractions of a second, as in {taken:yyyyMMdd_HHmmss_zzz,subsec,else=modified}. Hashes of the content: {md5}, {sha1}, {sha256}, {crc32}, {xxh64}; {sha256:8} keeps 8 characters. With a Match expression, {1} to {9} and {&lt;name&gt;} are its groups; a name that does not match stays as it is. After &quot;|&quot; a field is changed: upper, lower, title, trim, first:N, last:N, ascii (plain letters), one after another, as in {artist|ascii|upper}. Write {{ and }} for braces, and \ before a character that would end a field.</source>
        <translation>Die Vorlage ist der ganze neue Name. Text bleibt, wie er ist; Felder in geschweiften Klammern werden ersetzt: {name} der bisherige Name ohne Endung, {ext} seine Endung, {original} der Name vor den Regeln, {folder} der Ordner, {folder:2} der darüber. {n} zählt 1, 2, 3, …: {n:3} mit drei Ziffern, {n:3,start=0,step=-1} von 0 abwärts, {n:2,folder} in jedem Ordner wieder von vorn. Die Felder der Dateien: {taken:yyyy-MM-dd}, {modified:yyyy-MM-dd}, {maker}, {model}, {width}, {height}, {artist}, {album}, {title}, {track}, {year}, {size}, {duration} (die Länge eines Videos in Sekunden); ein Text nach „?“ steht dort, wo einer Datei das Feld fehlt, wie in {artist?Unknown}. Nach dem Format eines Datums folgen Optionen nach Kommas: else=modified (oder else=taken) nimmt das andere Datum, wenn der Datei dieses fehlt, shift=-1:30 verschiebt das Datum um Stunden und Minuten, subsec gibt zzz die Sekundenbruchteile der Kamera, wie in {taken:yyyyMMdd_HHmmss_zzz,subsec,else=modified}. Hashes des Inhalts: {md5}, {sha1}, {sha256}, {crc32}, {xxh64}; {sha256:8} behält 8 Zeichen. Mit einem Suchausdruck sind {1} bis {9} und {&lt;name&gt;} seine Gruppen; ein Name, der nicht passt, bleibt, wie er ist. Nach „|“ wird ein Feld verändert: upper, lower, title, trim, first:N, last:N, ascii (einfache Buchstaben), eines nach dem anderen, wie in {artist|ascii|upper}. Schreiben Sie {{ und }} für Klammern und \ vor ein Zeichen, das ein Feld beenden würde.</translation>
    </message>
</context>
<context>
    <name>RunJournal</name>
    <message>
        <source>The end of the renaming could not be written to its journal %1: %2</source>
        <translation>Das Ende des Umbenennens konnte nicht in sein Journal %1 geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The folder %1 could not be synchronised to the disk.</source>
        <translation>Der Ordner %1 konnte nicht auf die Festplatte geschrieben werden.</translation>
    </message>
    <message>
        <source>The journal could not be written: %1</source>
        <translation>Das Journal konnte nicht geschrieben werden: %1</translation>
    </message>
</context>
<context>
    <name>RunRecovery</name>
    <message>
        <source>The journal %1 does not read (%2): it is set aside, nothing is renamed.</source>
        <translation>Das Journal %1 ist nicht lesbar (%2): Es wird beiseitegelegt, nichts wird umbenannt.</translation>
    </message>
    <message>
        <source>The interrupted renaming of journal %1 names no file that still exists: it is closed, nothing is renamed.</source>
        <translation>Das unterbrochene Umbenennen des Journals %1 nennt keine Datei, die noch existiert: Es wird abgeschlossen, nichts wird umbenannt.</translation>
    </message>
    <message>
        <source>The last renaming was interrupted after about %1 of %2 files.</source>
        <translation>Das letzte Umbenennen wurde nach etwa %1 von %2 Dateien unterbrochen.</translation>
    </message>
    <message>
        <source>Undo those renames</source>
        <translation>Diese Umbenennungen rückgängig machen</translation>
    </message>
    <message>
        <source>Keep them</source>
        <translation>Beibehalten</translation>
    </message>
    <message>
        <source>Chosen: %1</source>
        <translation>Gewählt: %1</translation>
    </message>
    <message>
        <source>Not renamed back: %1 -&gt; %2: %3</source>
        <translation>Nicht zurückbenannt: %1 -&gt; %2: %3</translation>
    </message>
    <message>
        <source>%1 files renamed back, %2 failed.</source>
        <translation>%1 Dateien zurückbenannt, %2 fehlgeschlagen.</translation>
    </message>
    <message>
        <source>A file of the interrupted renaming stays named %1: %2</source>
        <translation>Eine Datei des unterbrochenen Umbenennens behält den Namen %1: %2</translation>
    </message>
    <message>
        <source>The journal %1 could not be closed: %2</source>
        <translation>Das Journal %1 konnte nicht abgeschlossen werden: %2</translation>
    </message>
    <message>
        <source>The end of the journal %1 could not be cut: %2</source>
        <translation>Das Ende des Journals %1 konnte nicht abgeschnitten werden: %2</translation>
    </message>
    <message>
        <source>The journal %1 could not be brought up to date: %2</source>
        <translation>Das Journal %1 konnte nicht auf den neuen Stand gebracht werden: %2</translation>
    </message>
    <message>
        <source>The undo of journal %1 had ended without being written into it: it is now.</source>
        <translation>Das Rückgängigmachen von Journal %1 war beendet, ohne dort eingetragen zu sein: Das ist jetzt nachgeholt.</translation>
    </message>
    <message>
        <source>It is no longer the file, or the folder, the renaming recorded.</source>
        <translation>Es ist nicht mehr die Datei oder der Ordner, die die Umbenennung vermerkt hat.</translation>
    </message>
    <message>
        <source>%1 → %2: %3</source>
        <translation>%1 → %2: %3</translation>
    </message>
    <message>
        <source>The journal %1 does not read (%2): it is set aside; only the %3 files it had parked under a temporary name are renamed back.</source>
        <translation>Das Journal %1 ist nicht lesbar (%2): Es wird beiseitegelegt; nur die %3 Dateien, die es unter einem vorläufigen Namen abgelegt hatte, werden zurückbenannt.</translation>
    </message>
</context>
<context>
    <name>RunReport</name>
    <message>
        <source>The file &apos;%1&apos; is now named &apos;%2&apos;</source>
        <translation>Die Datei &apos;%1&apos; heißt jetzt &apos;%2&apos;</translation>
    </message>
    <message>
        <source>%1 → %2: %3</source>
        <translation>%1 → %2: %3</translation>
    </message>
    <message>
        <source>Could not rename file</source>
        <translation>Datei konnte nicht umbenannt werden</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Gesamt</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Processed</source>
        <translation>Verarbeitet</translation>
    </message>
</context>
<context>
    <name>ScriptEngine</name>
    <message>
        <source>nothing</source>
        <translation>nichts</translation>
    </message>
    <message>
        <source>null</source>
        <translation>null</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>eine Zahl</translation>
    </message>
    <message>
        <source>true or false</source>
        <translation>wahr oder falsch</translation>
    </message>
    <message>
        <source>a list</source>
        <translation>eine Liste</translation>
    </message>
    <message>
        <source>an object</source>
        <translation>ein Objekt</translation>
    </message>
    <message>
        <source>Scripts cannot run here: their sandbox is missing.</source>
        <translation>Skripte können hier nicht laufen: Ihre Sandbox fehlt.</translation>
    </message>
    <message>
        <source>The script takes too long to compile.</source>
        <translation>Das Übersetzen des Skripts dauert zu lange.</translation>
    </message>
    <message>
        <source>The script does not compile</source>
        <translation>Das Skript lässt sich nicht übersetzen</translation>
    </message>
    <message>
        <source>The script does not compile.</source>
        <translation>Das Skript lässt sich nicht übersetzen.</translation>
    </message>
    <message>
        <source>The script ran over its time of %1 ms on %2 names; it is not run again until it changes.</source>
        <translation>Das Skript hat bei %2 Namen seine Zeit von %1 ms überschritten; es läuft erst wieder, wenn es geändert wird.</translation>
    </message>
    <message>
        <source>The script ran over its time of %1 ms and was stopped.</source>
        <translation>Das Skript hat seine Zeit von %1 ms überschritten und wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The script failed</source>
        <translation>Das Skript ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>The script returned %1, not a text.</source>
        <translation>Das Skript hat %1 zurückgegeben, keinen Text.</translation>
    </message>
    <message>
        <source>The script returned a name of %1 characters; at most %2 are taken.</source>
        <translation>Das Skript hat einen Namen mit %1 Zeichen zurückgegeben; höchstens %2 werden übernommen.</translation>
    </message>
    <message>
        <source>%1 on line %2: %3</source>
        <translation>%1 in Zeile %2: %3</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>The script used more than %1 MB of memory and was stopped.</source>
        <translation>Das Skript hat mehr als %1 MB Speicher belegt und wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The script used more than %1 MB of memory on %2 names; it is not run again until it changes.</source>
        <translation>Das Skript hat bei %2 Namen mehr als %1 MB Speicher belegt; es läuft erst wieder, wenn es geändert wird.</translation>
    </message>
    <message>
        <source>The script&apos;s helper program ended unexpectedly.</source>
        <translation>Das Hilfsprogramm des Skripts wurde unerwartet beendet.</translation>
    </message>
    <message>
        <source>Scripts cannot run here: their helper program cannot be started (%1).</source>
        <translation>Skripte können hier nicht laufen: Ihr Hilfsprogramm lässt sich nicht starten (%1).</translation>
    </message>
</context>
<context>
    <name>ScriptHelperPool</name>
    <message>
        <source>it ended at once with code %1</source>
        <translation>es endete sofort mit Code %1</translation>
    </message>
</context>
<context>
    <name>SettingsNotice</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>Terminal</name>
    <message>
        <source>y</source>
        <comment>short answer yes</comment>
        <translation>j</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>%1: %2 of %3</source>
        <translation>%1: %2 von %3</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>TrayIcon</name>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
</context>
<context>
    <name>UndoCommand</name>
    <message>
        <source>There is no renaming to undo.</source>
        <translation>Es gibt kein Umbenennen, das rückgängig gemacht werden kann.</translation>
    </message>
    <message>
        <source>1 file renamed</source>
        <translation>1 Datei umbenannt</translation>
    </message>
    <message>
        <source>%1 files renamed</source>
        <translation>%1 Dateien umbenannt</translation>
    </message>
    <message>
        <source>&quot;parlevo undo&quot; takes back the first of them.</source>
        <translation>„parlevo undo“ nimmt die erste davon zurück.</translation>
    </message>
    <message>
        <source>An interrupted renaming was taken back.</source>
        <translation>Eine unterbrochene Umbenennung wurde zurückgenommen.</translation>
    </message>
    <message>
        <source>Renamed back</source>
        <translation>Zurückbenannt</translation>
    </message>
</context>
<context>
    <name>UndoRun</name>
    <message>
        <source>There is no renaming to undo.</source>
        <translation>Es gibt kein Umbenennen, das rückgängig gemacht werden kann.</translation>
    </message>
    <message>
        <source>The journal %1 cannot be read (%2); it is set aside and nothing is renamed.</source>
        <translation>Das Journal %1 kann nicht gelesen werden (%2); es wird beiseitegelegt, und nichts wird umbenannt.</translation>
    </message>
    <message>
        <source>The journal of the last renaming cannot be read, so it cannot be undone.</source>
        <translation>Das Journal des letzten Umbenennens kann nicht gelesen werden, daher kann es nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>No file is named %1 any more: it has been renamed, moved or deleted since.</source>
        <translation>Keine Datei heißt mehr %1: Sie wurde seitdem umbenannt, verschoben oder gelöscht.</translation>
    </message>
    <message>
        <source>Its old name is taken again by another file.</source>
        <translation>Ihr alter Name ist wieder von einer anderen Datei belegt.</translation>
    </message>
    <message>
        <source>The journal %1 could not be brought up to date: %2</source>
        <translation>Das Journal %1 konnte nicht auf den neuen Stand gebracht werden: %2</translation>
    </message>
    <message>
        <source>Undo cancelled: %1 of %2 files have their old name again, %3 failed.</source>
        <translation>Rückgängigmachen abgebrochen: %1 von %2 Dateien haben wieder ihren alten Namen, %3 fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Undo finished: %1 of %2 files have their old name again, %3 failed.</source>
        <translation>Rückgängigmachen beendet: %1 von %2 Dateien haben wieder ihren alten Namen, %3 fehlgeschlagen.</translation>
    </message>
    <message>
        <source>Undoing the renaming of %1 files of %2.</source>
        <translation>Das Umbenennen von %1 Dateien vom %2 wird rückgängig gemacht.</translation>
    </message>
</context>
<context>
    <name>VersionCheck</name>
    <message>
        <source>Data transmission failure</source>
        <translation>Fehler bei der Datenübertragung</translation>
    </message>
    <message>
        <source>Version check failed</source>
        <translation>Versionsprüfung fehlgeschlagen</translation>
    </message>
    <message>
        <source>Error connecting to server.</source>
        <translation>Fehler beim Verbinden mit dem Server.</translation>
    </message>
    <message>
        <source>Please check manually at:</source>
        <translation>Bitte prüfen Sie selbst unter:</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>There is a new version available!</source>
        <translation>Eine neue Version ist verfügbar!</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Would you like to download it now?</source>
        <translation>Möchten Sie sie jetzt herunterladen?</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>What&apos;s new?</source>
        <translation>Was ist neu?</translation>
    </message>
    <message>
        <source>Skip Version</source>
        <translation>Version überspringen</translation>
    </message>
    <message>
        <source>You are using the latest version.</source>
        <translation>Sie verwenden die neueste Version.</translation>
    </message>
    <message>
        <source>The server refused the connection.</source>
        <translation>Der Server hat die Verbindung abgelehnt.</translation>
    </message>
    <message>
        <source>The server closed the connection.</source>
        <translation>Der Server hat die Verbindung geschlossen.</translation>
    </message>
    <message>
        <source>The server was not found.</source>
        <translation>Der Server wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The server did not answer in time.</source>
        <translation>Der Server hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <source>The connection was cancelled.</source>
        <translation>Die Verbindung wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The server sent the check on to another address.</source>
        <translation>Der Server hat die Prüfung an eine andere Adresse weitergeleitet.</translation>
    </message>
    <message>
        <source>A secure connection could not be established.</source>
        <translation>Eine sichere Verbindung konnte nicht hergestellt werden.</translation>
    </message>
    <message>
        <source>The network is not available.</source>
        <translation>Das Netzwerk ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>The proxy server could not be used.</source>
        <translation>Der Proxyserver konnte nicht verwendet werden.</translation>
    </message>
    <message>
        <source>The server answered with error %1.</source>
        <translation>Der Server hat mit dem Fehler %1 geantwortet.</translation>
    </message>
    <message>
        <source>Network error %1.</source>
        <translation>Netzwerkfehler %1.</translation>
    </message>
</context>
</TS>
