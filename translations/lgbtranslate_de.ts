<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AddTermDialog</name>
    <message>
        <source>&amp;Case matters</source>
        <translation>&amp;Groß-/Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>Add Term</source>
        <translation>Begriff hinzufügen</translation>
    </message>
    <message>
        <source>Several translations are separated by |</source>
        <translation>Mehrere Übersetzungen werden durch | getrennt</translation>
    </message>
    <message>
        <source>&amp;Source term:</source>
        <translation>&amp;Quellbegriff:</translation>
    </message>
    <message>
        <source>&amp;Translations:</source>
        <translation>&amp;Übersetzungen:</translation>
    </message>
    <message>
        <source>&amp;Note:</source>
        <translation>&amp;Anmerkung:</translation>
    </message>
</context>
<context>
    <name>CommandRunner</name>
    <message>
        <source>Out of memory</source>
        <translation>Nicht genug Arbeitsspeicher</translation>
    </message>
</context>
<context>
    <name>DocumentMessages</name>
    <message>
        <source>more than one access key</source>
        <translation>mehr als eine Zugriffstaste</translation>
    </message>
    <message>
        <source>access key missing</source>
        <translation>Zugriffstaste fehlt</translation>
    </message>
    <message>
        <source>access key not in the source</source>
        <translation>Zugriffstaste nicht im Quelltext</translation>
    </message>
    <message>
        <source>placeholders differ: missing %1</source>
        <translation>Platzhalter weichen ab: %1 fehlt</translation>
    </message>
    <message>
        <source>placeholders differ: extra %1</source>
        <translation>Platzhalter weichen ab: %1 zusätzlich</translation>
    </message>
    <message>
        <source>placeholders differ: missing %1; extra %2</source>
        <translation>Platzhalter weichen ab: %1 fehlt; %2 zusätzlich</translation>
    </message>
    <message>
        <source>leading and trailing spaces differ from the source</source>
        <translation>Leerzeichen am Anfang und Ende weichen vom Quelltext ab</translation>
    </message>
    <message>
        <source>leading spaces differ from the source</source>
        <translation>Leerzeichen am Anfang weichen vom Quelltext ab</translation>
    </message>
    <message>
        <source>trailing spaces differ from the source</source>
        <translation>Leerzeichen am Ende weichen vom Quelltext ab</translation>
    </message>
    <message>
        <source>missing final &quot;%1&quot;</source>
        <translation>abschließendes „%1“ fehlt</translation>
    </message>
    <message>
        <source>final &quot;%1&quot; not in the source</source>
        <translation>abschließendes „%1“ nicht im Quelltext</translation>
    </message>
    <message>
        <source>final &quot;%1&quot; instead of &quot;%2&quot;</source>
        <translation>abschließendes „%1“ statt „%2“</translation>
    </message>
    <message>
        <source>not translated</source>
        <translation>nicht übersetzt</translation>
    </message>
    <message>
        <source>same as the source</source>
        <translation>gleich dem Quelltext</translation>
    </message>
    <message>
        <source>access key &quot;%1&quot; also used by %2</source>
        <translation>Zugriffstaste „%1“ auch verwendet von %2</translation>
    </message>
    <message>
        <source>Invalid lang file item: <byte value="xd"/>
In: <byte value="xd"/>
%1<byte value="xd"/>
%2</source>
        <translation>Ungültiger Eintrag in der Sprachdatei: <byte value="xd"/>
In: <byte value="xd"/>
%1<byte value="xd"/>
%2</translation>
    </message>
    <message>
        <source>Can not find &quot;%1&quot; in original file</source>
        <translation>„%1“ nicht in der Originaldatei gefunden</translation>
    </message>
    <message>
        <source>Can not find original item: %1</source>
        <translation>Originaleintrag nicht gefunden: %1</translation>
    </message>
    <message>
        <source>Item &quot;%1&quot; left out: a PO file cannot hold byte 0x04</source>
        <translation>Eintrag „%1“ ausgelassen: Eine PO-Datei kann das Byte 0x04 nicht aufnehmen</translation>
    </message>
    <message>
        <source>No item for context &quot;%1&quot; in the original file</source>
        <translation>Kein Eintrag für den Kontext „%1“ in der Originaldatei</translation>
    </message>
    <message>
        <source>Fuzzy translation of &quot;%1&quot; not taken</source>
        <translation>Ungenaue Übersetzung von „%1“ nicht übernommen</translation>
    </message>
    <message>
        <source>Translation of &quot;%1&quot; not taken: plural forms are not supported</source>
        <translation>Übersetzung von „%1“ nicht übernommen: Pluralformen werden nicht unterstützt</translation>
    </message>
    <message>
        <source>Source text of &quot;%1&quot; changed since the export; translation taken</source>
        <translation>Quelltext von „%1“ seit dem Export geändert; Übersetzung übernommen</translation>
    </message>
    <message>
        <source>Translation of &quot;%1&quot; not taken: a language file line cannot hold a line break</source>
        <translation>Übersetzung von „%1“ nicht übernommen: Eine Zeile der Sprachdatei kann keinen Zeilenumbruch aufnehmen</translation>
    </message>
    <message>
        <source>Translation of &quot;%1&quot; not taken: code page %2 cannot hold &quot;%3&quot;</source>
        <translation>Übersetzung von „%1“ nicht übernommen: Codepage %2 kann „%3“ nicht darstellen</translation>
    </message>
    <message>
        <source>not a TMX file: no XML element</source>
        <translation>keine TMX-Datei: kein XML-Element</translation>
    </message>
    <message>
        <source>not a TMX file: the document is &lt;%1&gt;</source>
        <translation>keine TMX-Datei: das Dokument ist &lt;%1&gt;</translation>
    </message>
    <message>
        <source>The memory %1 could not be used (%2). It was renamed to %3 and a new memory is started.</source>
        <translation>Der Übersetzungsspeicher %1 konnte nicht verwendet werden (%2). Er wurde in %3 umbenannt, und ein neuer Übersetzungsspeicher wird begonnen.</translation>
    </message>
    <message>
        <source>Cannot open file %1</source>
        <translation>Die Datei %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Stream read error</source>
        <translation>Fehler beim Lesen</translation>
    </message>
    <message>
        <source>Stream write error</source>
        <translation>Fehler beim Schreiben</translation>
    </message>
    <message>
        <source>Cannot create file %1</source>
        <translation>Die Datei %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Cannot create file %1: in this folder, only the file&apos;s owner may replace it</source>
        <translation>Die Datei %1 kann nicht angelegt werden: In diesem Ordner darf nur der Eigentümer der Datei sie ersetzen</translation>
    </message>
    <message>
        <source>Enchant could not be started</source>
        <translation>Enchant konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>Enchant found no spelling back end to load</source>
        <translation>Enchant fand kein Rechtschreib-Backend, das sich laden ließ</translation>
    </message>
    <message>
        <source>misspelled &quot;%1&quot; (no suggestions)</source>
        <translation>falsch geschrieben: „%1“ (keine Vorschläge)</translation>
    </message>
    <message>
        <source>misspelled &quot;%1&quot; (suggestions: %2)</source>
        <translation>falsch geschrieben: „%1“ (Vorschläge: %2)</translation>
    </message>
    <message>
        <source>not a TBX file: no XML element</source>
        <translation>keine TBX-Datei: kein XML-Element</translation>
    </message>
    <message>
        <source>not a TBX file: the document is &lt;%1&gt;</source>
        <translation>keine TBX-Datei: das Dokument ist &lt;%1&gt;</translation>
    </message>
    <message>
        <source>&lt;%1&gt; without xml:lang</source>
        <translation>&lt;%1&gt; ohne xml:lang</translation>
    </message>
    <message>
        <source>terms in %1, which is neither %2 nor %3</source>
        <translation>Begriffe in %1, das weder %2 noch %3 ist</translation>
    </message>
    <message>
        <source>the file is empty</source>
        <translation>die Datei ist leer</translation>
    </message>
    <message>
        <source>not a text file: a NUL byte</source>
        <translation>keine Textdatei: ein NUL-Byte</translation>
    </message>
    <message>
        <source>not UTF-8 text</source>
        <translation>kein UTF-8-Text</translation>
    </message>
    <message>
        <source>a quoted field is not closed</source>
        <translation>ein Feld in Anführungszeichen ist nicht geschlossen</translation>
    </message>
    <message>
        <source>not a glossary: the first line does not name the columns &quot;source&quot; and &quot;target&quot;</source>
        <translation>kein Glossar: die erste Zeile nennt nicht die Spalten &quot;source&quot; und &quot;target&quot;</translation>
    </message>
    <message>
        <source>%1 fields where the first line names %2</source>
        <translation>%1 Felder, wo die erste Zeile %2 nennt</translation>
    </message>
    <message>
        <source>a control character</source>
        <translation>ein Steuerzeichen</translation>
    </message>
    <message>
        <source>the file names no languages: give the source and the target language</source>
        <translation>die Datei nennt keine Sprachen: Quell- und Zielsprache angeben</translation>
    </message>
    <message>
        <source>term &quot;%1&quot; not translated as &quot;%2&quot;</source>
        <translation>Begriff „%1“ nicht als „%2“ übersetzt</translation>
    </message>
    <message>
        <source>Item &quot;%1&quot; left out: XML cannot hold its control characters</source>
        <translation>Eintrag &quot;%1&quot; ausgelassen: XML kann seine Steuerzeichen nicht aufnehmen</translation>
    </message>
    <message>
        <source>Unit &quot;%1&quot; not taken: it belongs to another file, &quot;%2&quot;</source>
        <translation>Einheit &quot;%1&quot; nicht übernommen: sie gehört zu einer anderen Datei, &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Unit &quot;%1&quot; not taken: it has no translation</source>
        <translation>Einheit &quot;%1&quot; nicht übernommen: sie hat keine Übersetzung</translation>
    </message>
    <message>
        <source>Markup dropped from the translation of &quot;%1&quot;; its text taken</source>
        <translation>Markup aus der Übersetzung von &quot;%1&quot; verworfen; ihr Text wurde übernommen</translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>Language File(*.lgb)</source>
        <translation>Sprachdatei(*.lgb)</translation>
    </message>
    <message>
        <source>All Files(*.*)</source>
        <translation>Alle Dateien(*.*)</translation>
    </message>
    <message>
        <source>Open language file</source>
        <translation>Sprachdatei öffnen</translation>
    </message>
    <message>
        <source>Open original language file</source>
        <translation>Original-Sprachdatei öffnen</translation>
    </message>
    <message>
        <source>Open destination language file</source>
        <translation>Ziel-Sprachdatei öffnen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>%1 is open in another window of this program.</source>
        <translation>%1 ist in einem anderen Fenster dieses Programms geöffnet.</translation>
    </message>
    <message>
        <source>Open &amp;Anyway</source>
        <translation>&amp;Trotzdem öffnen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>%1 is not a valid language file.</source>
        <translation>%1 ist keine gültige Sprachdatei.</translation>
    </message>
    <message>
        <source>This file has unsaved changes from an earlier session. </source>
        <translation>Diese Datei hat ungespeicherte Änderungen aus einer früheren Sitzung. </translation>
    </message>
    <message>
        <source>These changes are older than the file. </source>
        <translation>Diese Änderungen sind älter als die Datei. </translation>
    </message>
    <message>
        <source>Do you want to restore them?</source>
        <translation>Möchten Sie sie wiederherstellen?</translation>
    </message>
    <message>
        <source>Recover</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Restored unsaved changes in %1 row(s).</source>
        <translation>Ungespeicherte Änderungen in %1 Zeile(n) wiederhergestellt.</translation>
    </message>
    <message>
        <source>The change of %1 / %2 no longer has a row to go to.</source>
        <translation>Für die Änderung von %1 / %2 gibt es keine Zeile mehr.</translation>
    </message>
    <message>
        <source>The rest of the recovery journal is damaged and was ignored.</source>
        <translation>Der Rest des Wiederherstellungsprotokolls ist beschädigt und wurde übergangen.</translation>
    </message>
    <message>
        <source>Changes not restored</source>
        <translation>Nicht wiederhergestellte Änderungen</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Do you want to save the changes?</source>
        <translation>Möchten Sie die Änderungen speichern?</translation>
    </message>
    <message>
        <source> (original: %1)</source>
        <translation> (Original: %1)</translation>
    </message>
    <message>
        <source>%1 no longer exists; it was taken off the recent files.</source>
        <translation>%1 existiert nicht mehr und wurde aus den zuletzt geöffneten Dateien entfernt.</translation>
    </message>
    <message>
        <source>Drop one language file, or an original and its destination language file.</source>
        <translation>Legen Sie eine Sprachdatei ab, oder ein Original und seine Ziel-Sprachdatei.</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Speichern &amp;unter …</translation>
    </message>
    <message>
        <source>%1 was changed by another program since you opened it.</source>
        <translation>%1 wurde seit dem Öffnen von einem anderen Programm geändert.</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>Ü&amp;berschreiben</translation>
    </message>
    <message>
        <source>Saving will drop %1 translations of %2 that the original does not have.</source>
        <translation>Beim Speichern entfallen %1 Übersetzungen von %2, die das Original nicht hat.</translation>
    </message>
    <message>
        <source>Saving will drop %1 translations of %2: %3 that the original does not have, and %4 that are empty in the table.</source>
        <translation>Beim Speichern entfallen %1 Übersetzungen von %2: %3, die das Original nicht hat, und %4, die in der Tabelle leer sind.</translation>
    </message>
    <message>
        <source>Save A&amp;nyway</source>
        <translation>&amp;Trotzdem speichern</translation>
    </message>
    <message>
        <source>There is nothing to save: open a language file first.</source>
        <translation>Es gibt nichts zu speichern: Öffnen Sie zuerst eine Sprachdatei.</translation>
    </message>
    <message>
        <source>Save Original File as Text</source>
        <translation>Original als &amp;Text speichern</translation>
    </message>
    <message>
        <source>Save Destination File as Text</source>
        <translation>Zieldatei als Text speichern</translation>
    </message>
    <message>
        <source>Load  Original File from Text</source>
        <translation>Original aus Text laden</translation>
    </message>
    <message>
        <source>Load  Destination File from Text</source>
        <translation>Zieldatei aus Text laden</translation>
    </message>
</context>
<context>
    <name>FillFromMemoryDialog</name>
    <message>
        <source>Fill from Memory</source>
        <translation>Aus dem Memory füllen</translation>
    </message>
    <message>
        <source>Fills each untranslated row with the best match of the translation memory. Rows filled by a match below 100% are marked &quot;from memory&quot; until you accept or edit them.</source>
        <translation>Füllt jede unübersetzte Zeile mit dem besten Treffer des Translation-Memorys. Zeilen, die ein Treffer unter 100 % gefüllt hat, sind als „aus dem Memory“ markiert, bis Sie sie übernehmen oder bearbeiten.</translation>
    </message>
    <message>
        <source>&amp;Lowest similarity:</source>
        <translation>&amp;Mindeste Ähnlichkeit:</translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <source>&amp;Source</source>
        <translation>&amp;Quelltext</translation>
    </message>
    <message>
        <source>&amp;Item</source>
        <translation>Ei&amp;ntrag</translation>
    </message>
    <message>
        <source>Section &amp;name</source>
        <translation>&amp;Formularname</translation>
    </message>
    <message>
        <source>Match &amp;case</source>
        <translation>Groß-/&amp;Kleinschreibung beachten</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Look in:</source>
        <translation>Suchen in:</translation>
    </message>
    <message>
        <source>Replace with</source>
        <translation>Ersetzen durch</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>Erse&amp;tzen</translation>
    </message>
    <message>
        <source>Replace &amp;All</source>
        <translation>A&amp;lle ersetzen</translation>
    </message>
    <message>
        <source>Trans&amp;lation</source>
        <translation>Übe&amp;rsetzung</translation>
    </message>
</context>
<context>
    <name>FindReplace</name>
    <message>
        <source>No match</source>
        <translation>Kein Treffer</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 von %2</translation>
    </message>
    <message>
        <source>%1 matching rows</source>
        <translation>%1 passende Zeilen</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not found.</source>
        <translation>„%1“ wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>The replacement cannot be written in the code page %1.</source>
        <translation>Die Ersetzung kann in der Codepage %1 nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Replace All</source>
        <translation>Alle ersetzen</translation>
    </message>
    <message>
        <source>Remove the found text from %1 rows?</source>
        <translation>Den gefundenen Text aus %1 Zeilen entfernen?</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Replaced in %1 row(s).</source>
        <translation>In %1 Zeile(n) ersetzt.</translation>
    </message>
    <message>
        <source> %1 row(s) skipped: the code page %2 cannot hold the replacement.</source>
        <translation> %1 Zeile(n) übersprungen: Die Codepage %2 kann die Ersetzung nicht darstellen.</translation>
    </message>
</context>
<context>
    <name>LineEditor</name>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles a&amp;uswählen</translation>
    </message>
</context>
<context>
    <name>MemoryCommands</name>
    <message>
        <source>Translation memory: %1</source>
        <translation>Translation-Memory: %1</translation>
    </message>
    <message>
        <source>Memory File</source>
        <translation>Datei des Translation-Memorys</translation>
    </message>
    <message>
        <source>Translation Memory(*.sqlite)</source>
        <translation>Translation-Memory(*.sqlite)</translation>
    </message>
    <message>
        <source>All Files(*.*)</source>
        <translation>Alle Dateien(*.*)</translation>
    </message>
    <message>
        <source>Memory languages: %1 to %2.</source>
        <translation>Sprachen des Memorys: %1 nach %2.</translation>
    </message>
    <message>
        <source>Memory Server</source>
        <translation>Server des Memorys</translation>
    </message>
    <message>
        <source>PostgreSQL connection string, such as
postgresql://anna@db.example.org/team?sslmode=require
The password comes from ~/.pgpass, PGPASSWORD or a service file.</source>
        <translation>PostgreSQL-Verbindungszeichenkette, etwa
postgresql://anna@db.example.org/team?sslmode=require
Das Passwort kommt aus ~/.pgpass, PGPASSWORD oder einer Service-Datei.</translation>
    </message>
    <message>
        <source>This is no PostgreSQL connection string: %1</source>
        <translation>Das ist keine PostgreSQL-Verbindungszeichenkette: %1</translation>
    </message>
    <message>
        <source>The connection string holds a password, which is not kept in the settings. Give it in ~/.pgpass, PGPASSWORD or a service file instead.</source>
        <translation>Die Verbindungszeichenkette enthält ein Passwort, das nicht in den Einstellungen gespeichert wird. Geben Sie es stattdessen in ~/.pgpass, PGPASSWORD oder einer Service-Datei an.</translation>
    </message>
</context>
<context>
    <name>MemoryFileCommands</name>
    <message>
        <source>TMX File(*.tmx)</source>
        <translation>TMX-Datei(*.tmx)</translation>
    </message>
    <message>
        <source>All Files(*.*)</source>
        <translation>Alle Dateien(*.*)</translation>
    </message>
    <message>
        <source>The translation memory %1 is turned off. Choose a memory under Tools &gt; Memory File.</source>
        <translation>Das Translation-Memory %1 ist ausgeschaltet. Wählen Sie unter Extras &gt; Datei des Memorys eine Datei.</translation>
    </message>
    <message>
        <source>Add to Memory: Original</source>
        <translation>Ins Memory aufnehmen: Original</translation>
    </message>
    <message>
        <source>Add to Memory: Destination</source>
        <translation>Ins Memory aufnehmen: Zieldatei</translation>
    </message>
    <message>
        <source>Adding %1 to the memory...</source>
        <translation>%1 wird ins Memory aufgenommen …</translation>
    </message>
    <message>
        <source>Added to the memory from %1: %2 units, %3 new.</source>
        <translation>Aus %1 ins Memory aufgenommen: %2 Einheiten, %3 neu.</translation>
    </message>
    <message>
        <source>Import TMX</source>
        <translation>TMX importieren</translation>
    </message>
    <message>
        <source>Importing %1...</source>
        <translation>%1 wird importiert …</translation>
    </message>
    <message>
        <source>Imported from %1: %2 units, %3 new.</source>
        <translation>Aus %1 importiert: %2 Einheiten, %3 neu.</translation>
    </message>
    <message>
        <source>Export TMX</source>
        <translation>TMX exportieren</translation>
    </message>
    <message>
        <source>Exporting to %1...</source>
        <translation>Export nach %1 …</translation>
    </message>
    <message>
        <source>%1 units hold characters that XML cannot hold and were left out.</source>
        <translation>%1 Einheiten enthalten Zeichen, die XML nicht aufnehmen kann, und wurden ausgelassen.</translation>
    </message>
    <message>
        <source>Exported %1 units (%2 to %3) to %4.</source>
        <translation>%1 Einheiten (%2 nach %3) nach %4 exportiert.</translation>
    </message>
    <message>
        <source>Exported all %1 units of the memory to %2.</source>
        <translation>Alle %1 Einheiten des Memorys nach %2 exportiert.</translation>
    </message>
    <message>
        <source>Go to a row with an item to take the translation.</source>
        <translation>Gehen Sie zu einer Zeile mit einem Eintrag, um die Übersetzung zu übernehmen.</translation>
    </message>
    <message>
        <source>The code page %1 cannot hold the translation &quot;%2&quot;.</source>
        <translation>Die Codepage %1 kann die Übersetzung „%2“ nicht aufnehmen.</translation>
    </message>
    <message>
        <source>Translation taken from the memory.</source>
        <translation>Übersetzung aus dem Memory übernommen.</translation>
    </message>
</context>
<context>
    <name>MemoryFillCommand</name>
    <message>
        <source>The translation memory is off.</source>
        <translation>Das Translation-Memory ist ausgeschaltet.</translation>
    </message>
    <message>
        <source>Looking up the untranslated rows in the memory...</source>
        <translation>Die unübersetzten Zeilen werden im Memory nachgeschlagen …</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Fill from Memory</source>
        <translation>Aus dem Memory füllen</translation>
    </message>
    <message>
        <source>Fill from Memory cancelled.</source>
        <translation>Füllen aus dem Memory abgebrochen.</translation>
    </message>
    <message>
        <source>Filled from memory: %1 at 100%, %2 below 100%.</source>
        <translation>Aus dem Memory gefüllt: %1 mit 100 %, %2 unter 100 %.</translation>
    </message>
    <message>
        <source> %1 row(s) had only matches that the code page cannot hold.</source>
        <translation> %1 Zeile(n) hatten nur Treffer, die die Codepage nicht darstellen kann.</translation>
    </message>
</context>
<context>
    <name>MemoryLanguageDialog</name>
    <message>
        <source>Memory Languages</source>
        <translation>Sprachen des Memorys</translation>
    </message>
    <message>
        <source>The translation memory keeps its units by language. Give the languages of these files as codes such as en, de or pt-BR.</source>
        <translation>Das Translation-Memory legt seine Einheiten nach Sprachen ab. Geben Sie die Sprachen dieser Dateien als Codes wie en, de oder pt-BR an.</translation>
    </message>
    <message>
        <source>&amp;Source language:</source>
        <translation>&amp;Ausgangssprache:</translation>
    </message>
    <message>
        <source>&amp;Target language:</source>
        <translation>&amp;Zielsprache:</translation>
    </message>
</context>
<context>
    <name>MemorySearchDialog</name>
    <message>
        <source>Search Memory</source>
        <translation>Memory durchsuchen</translation>
    </message>
    <message>
        <source>Words, or a &quot;quoted phrase&quot;</source>
        <translation>Wörter oder eine &quot;Wortgruppe in Anführungszeichen&quot;</translation>
    </message>
    <message>
        <source>&amp;Words:</source>
        <translation>&amp;Wörter:</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Quelltext</translation>
    </message>
    <message>
        <source>Translation</source>
        <translation>Übersetzung</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>Origin</source>
        <translation>Herkunft</translation>
    </message>
    <message>
        <source>Double-click a result, or press Enter on it, to take its translation into the current row.</source>
        <translation>Doppelklicken Sie auf ein Ergebnis oder drücken Sie darauf die Eingabetaste, um seine Übersetzung in die aktuelle Zeile zu übernehmen.</translation>
    </message>
    <message>
        <source>Units found: %1</source>
        <translation>Gefundene Einheiten: %1</translation>
    </message>
</context>
<context>
    <name>MessageListDialog</name>
    <message>
        <source>1 message:</source>
        <translation>1 Meldung:</translation>
    </message>
    <message>
        <source>%1 messages:</source>
        <translation>%1 Meldungen:</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>Formular</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Eintrag</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Meldung</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
</context>
<context>
    <name>Navigation</name>
    <message>
        <source>No row passes the filter: View &gt; All Rows shows every row.</source>
        <translation>Keine Zeile passt zum Filter: Ansicht &gt; Alle Zeilen zeigt jede Zeile.</translation>
    </message>
    <message>
        <source>Nothing left to translate</source>
        <translation>Nichts mehr zu übersetzen</translation>
    </message>
    <message>
        <source>No warnings</source>
        <translation>Keine Warnungen</translation>
    </message>
    <message>
        <source>Go to Row</source>
        <translation>Gehe zu Zeile</translation>
    </message>
    <message>
        <source>Row (1 to %1):</source>
        <translation>Zeile (1 bis %1):</translation>
    </message>
    <message>
        <source>Current: %1</source>
        <translation>Aktuell: %1</translation>
    </message>
    <message>
        <source>Total: %1</source>
        <translation>Gesamt: %1</translation>
    </message>
    <message>
        <source>Shown: %1</source>
        <translation>Angezeigt: %1</translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Warnung: %1</translation>
    </message>
    <message>
        <source>Continued from the top</source>
        <translation>Von oben fortgesetzt</translation>
    </message>
    <message>
        <source>Continued from the bottom</source>
        <translation>Von unten fortgesetzt</translation>
    </message>
</context>
<context>
    <name>QtUserDialogs</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>ReadingPane</name>
    <message>
        <source>Warning: %1</source>
        <translation>Warnung: %1</translation>
    </message>
    <message>
        <source>Ctrl+%1   %2   (1 row)</source>
        <translation>Strg+%1   %2   (1 Zeile)</translation>
    </message>
    <message>
        <source>Ctrl+%1   %2   (%3 rows)</source>
        <translation>Strg+%1   %2   (%3 Zeilen)</translation>
    </message>
    <message>
        <source>Ctrl+%1   %2   (%3% similar: %4 / %5 of the older version)</source>
        <translation>Strg+%1   %2   (%3 % ähnlich: %4 / %5 der älteren Version)</translation>
    </message>
    <message>
        <source>No other row has this source text.</source>
        <translation>Keine andere Zeile hat diesen Quelltext.</translation>
    </message>
    <message>
        <source>Source changed; the translation was made for: %1</source>
        <translation>Quelltext geändert; die Übersetzung wurde gemacht für: %1</translation>
    </message>
    <message>
        <source>The source is now: %1</source>
        <translation>Der Quelltext lautet jetzt: %1</translation>
    </message>
    <message>
        <source>Ctrl+Enter accepts it for the new source.</source>
        <translation>Strg+Eingabe übernimmt sie für den neuen Quelltext.</translation>
    </message>
    <message>
        <source>The memory&apos;s matches need the languages of these files: Tools &gt; Memory Languages...</source>
        <translation>Die Treffer des Memorys brauchen die Sprachen dieser Dateien: Extras &gt; Sprachen des Memorys …</translation>
    </message>
    <message>
        <source>Ctrl+%1 is not taken: the code page %2 cannot hold its translation.</source>
        <translation>Strg+%1 wird nicht übernommen: Die Codepage %2 kann die Übersetzung nicht darstellen.</translation>
    </message>
    <message>
        <source>Ctrl+%1   %2%   %3   for: %4</source>
        <translation>Strg+%1   %2 %   %3   für: %4</translation>
    </message>
    <message>
        <source>Ctrl+%1   %2%   %3   for: %4   (%5)</source>
        <translation>Strg+%1   %2 %   %3   für: %4   (%5)</translation>
    </message>
    <message>
        <source>(not usable: the code page cannot hold it)</source>
        <translation>(nicht verwendbar: Die Codepage kann sie nicht darstellen)</translation>
    </message>
    <message>
        <source>Filled from the memory by a match below 100%; Ctrl+Enter accepts it.</source>
        <translation>Aus dem Memory mit einem Treffer unter 100 % gefüllt; Strg+Eingabe übernimmt die Übersetzung.</translation>
    </message>
    <message>
        <source>Ctrl+Alt+%1   %2 = %3</source>
        <translation>Strg+Alt+%1   %2 = %3</translation>
    </message>
    <message>
        <source>Ctrl+Alt+%1   %2 = %3   (%4)</source>
        <translation>Strg+Alt+%1   %2 = %3   (%4)</translation>
    </message>
</context>
<context>
    <name>RecoveryJournal</name>
    <message>
        <source>the file is open in another window of this program</source>
        <translation>die Datei ist in einem anderen Fenster dieses Programms geöffnet</translation>
    </message>
    <message>
        <source>%1 cannot be made</source>
        <translation>%1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>the recovery journal cannot be written (%1)</source>
        <translation>das Wiederherstellungsprotokoll kann nicht geschrieben werden (%1)</translation>
    </message>
</context>
<context>
    <name>SectionListModel</name>
    <message>
        <source>Finished</source>
        <translation>Fertig</translation>
    </message>
</context>
<context>
    <name>SessionGlossary</name>
    <message>
        <source>The glossary cannot be read: %1</source>
        <translation>Das Glossar kann nicht gelesen werden: %1</translation>
    </message>
</context>
<context>
    <name>SessionMemory</name>
    <message>
        <source>The translation memory %1 is turned off: %2</source>
        <translation>Das Translation-Memory %1 ist ausgeschaltet: %2</translation>
    </message>
</context>
<context>
    <name>SessionSpelling</name>
    <message>
        <source>Spelling is off: %1.</source>
        <translation>Rechtschreibprüfung aus: %1.</translation>
    </message>
    <message>
        <source>No spelling dictionary for %1.</source>
        <translation>Kein Wörterbuch für die Rechtschreibung in %1.</translation>
    </message>
</context>
<context>
    <name>SpellingCommands</name>
    <message>
        <source>&amp;Spelling Language</source>
        <translation>Sprache der &amp;Rechtschreibung</translation>
    </message>
    <message>
        <source>No Suggestions</source>
        <translation>Keine Vorschläge</translation>
    </message>
    <message>
        <source>Add to Dictionary</source>
        <translation>Zum Wörterbuch hinzufügen</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignorieren</translation>
    </message>
    <message>
        <source>As in the &amp;Header</source>
        <translation>Wie in den &amp;Kopfdaten</translation>
    </message>
    <message>
        <source>No Dictionaries Found</source>
        <translation>Keine Wörterbücher gefunden</translation>
    </message>
</context>
<context>
    <name>TF_LangAbout</name>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Nolvane Language Utility</source>
        <translation>Nolvane Language Utility</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TF_LangMain</name>
    <message>
        <source>Unsaved changes are not protected: %1.</source>
        <translation>Ungespeicherte Änderungen sind nicht geschützt: %1.</translation>
    </message>
    <message>
        <source>Unsaved changes are protected again.</source>
        <translation>Ungespeicherte Änderungen sind wieder geschützt.</translation>
    </message>
    <message>
        <source>Forms</source>
        <translation>Formulare</translation>
    </message>
    <message>
        <source>Items</source>
        <translation>Einträge</translation>
    </message>
    <message>
        <source>Original Text</source>
        <translation>Originaltext</translation>
    </message>
    <message>
        <source>Translate To</source>
        <translation>Übersetzung</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open lgb File</source>
        <translation>lgb-Datei ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Open Original File...</source>
        <translation>&amp;Originaldatei öffnen …</translation>
    </message>
    <message>
        <source>O&amp;riginal File Header...</source>
        <translation>&amp;Kopfdaten des Originals …</translation>
    </message>
    <message>
        <source>Save Original File as Text</source>
        <translation>Original als &amp;Text speichern</translation>
    </message>
    <message>
        <source>&amp;Save Destination File as text</source>
        <translation>Zieldatei als Te&amp;xt speichern</translation>
    </message>
    <message>
        <source>Load Original File from Text</source>
        <translation>Original aus Text l&amp;aden</translation>
    </message>
    <message>
        <source>Load Destination File from text</source>
        <translation>Zieldatei aus Text la&amp;den</translation>
    </message>
    <message>
        <source>Open &amp;Destination File...</source>
        <translation>&amp;Zieldatei öffnen …</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>Zu&amp;letzt geöffnet</translation>
    </message>
    <message>
        <source>D&amp;estination File Header...</source>
        <translation>Kopfdaten der Z&amp;ieldatei …</translation>
    </message>
    <message>
        <source>&amp;Save Destination File...</source>
        <translation>Zieldatei s&amp;peichern …</translation>
    </message>
    <message>
        <source>Save Destination File &amp;As...</source>
        <translation>Zieldatei speichern &amp;unter …</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;About...</source>
        <translation>Ü&amp;ber …</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Unbenannt</translation>
    </message>
    <message>
        <source> (original: %1)</source>
        <translation> (Original: %1)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Rückgängig</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Wiederholen</translation>
    </message>
    <message>
        <source>Copy &amp;Source</source>
        <translation>Quelltext &amp;kopieren</translation>
    </message>
    <message>
        <source>Fill &amp;Identical Sources</source>
        <translation>&amp;Gleiche Quelltexte füllen</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Suchen …</translation>
    </message>
    <message>
        <source>&amp;Replace...</source>
        <translation>&amp;Ersetzen …</translation>
    </message>
    <message>
        <source>Find &amp;Next</source>
        <translation>&amp;Nächsten suchen</translation>
    </message>
    <message>
        <source>Find Pre&amp;vious</source>
        <translation>&amp;Vorherigen suchen</translation>
    </message>
    <message>
        <source>Filled %1 row(s).</source>
        <translation>%1 Zeile(n) gefüllt.</translation>
    </message>
    <message>
        <source>&amp;Go</source>
        <translation>&amp;Gehe zu</translation>
    </message>
    <message>
        <source>Next &amp;Unfinished</source>
        <translation>Nächste &amp;unfertige Zeile</translation>
    </message>
    <message>
        <source>&amp;Previous Unfinished</source>
        <translation>&amp;Vorherige unfertige Zeile</translation>
    </message>
    <message>
        <source>Accept and Next</source>
        <translation>Ü&amp;bernehmen und weiter</translation>
    </message>
    <message>
        <source>&amp;Go to Row...</source>
        <translation>Gehe zu &amp;Zeile …</translation>
    </message>
    <message>
        <source>Next &amp;Warning</source>
        <translation>Nächste &amp;Warnung</translation>
    </message>
    <message>
        <source>Previous Warning</source>
        <translation>Vorherige Warnung</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;All Rows</source>
        <translation>&amp;Alle Zeilen</translation>
    </message>
    <message>
        <source>&amp;Unfinished Rows</source>
        <translation>&amp;Unfertige Zeilen</translation>
    </message>
    <message>
        <source>Same as Source</source>
        <translation>Gleich dem &amp;Quelltext</translation>
    </message>
    <message>
        <source>Source &amp;Changed</source>
        <translation>Quelltext &amp;geändert</translation>
    </message>
    <message>
        <source>Rows &amp;Matching the Find Text</source>
        <translation>Zeilen mit dem &amp;Suchtext</translation>
    </message>
    <message>
        <source>Rows with &amp;Warnings</source>
        <translation>Zeilen mit &amp;Warnungen</translation>
    </message>
    <message>
        <source>&amp;Reading Pane</source>
        <translation>&amp;Lesebereich</translation>
    </message>
    <message>
        <source>Code &amp;Page</source>
        <translation>&amp;Codepage</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>Export to PO...</source>
        <translation>Als PO e&amp;xportieren …</translation>
    </message>
    <message>
        <source>Import from PO...</source>
        <translation>Aus PO &amp;importieren …</translation>
    </message>
    <message>
        <source>&amp;Update from Older Version...</source>
        <translation>Aus älterer Version &amp;aktualisieren …</translation>
    </message>
    <message>
        <source> - %1 usually uses %2: click to switch</source>
        <translation> – %1 verwendet meist %2: zum Wechseln klicken</translation>
    </message>
    <message>
        <source>Choose the code page</source>
        <translation>Codepage wählen</translation>
    </message>
    <message>
        <source>&amp;Forms Panel</source>
        <translation>&amp;Formularleiste</translation>
    </message>
    <message>
        <source>Warnings: %1</source>
        <translation>Warnungen: %1</translation>
    </message>
    <message>
        <source>Translated: %1 of %2 (%3%)</source>
        <translation>Übersetzt: %1 von %2 (%3 %)</translation>
    </message>
    <message>
        <source>, source changed: %1</source>
        <translation>, Quelltext geändert: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be written in the code page %2.</source>
        <translation>„%1“ kann in der Codepage %2 nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Memory &amp;Languages...</source>
        <translation>&amp;Sprachen des Memorys …</translation>
    </message>
    <message>
        <source>&amp;Memory File...</source>
        <translation>&amp;Datei des Memorys …</translation>
    </message>
    <message>
        <source>Search &amp;Memory...</source>
        <translation>&amp;Memory durchsuchen …</translation>
    </message>
    <message>
        <source>&amp;Add Files to Memory...</source>
        <translation>Dateien zum Memory &amp;hinzufügen …</translation>
    </message>
    <message>
        <source>Import &amp;TMX...</source>
        <translation>TMX im&amp;portieren …</translation>
    </message>
    <message>
        <source>E&amp;xport TMX...</source>
        <translation>TMX &amp;exportieren …</translation>
    </message>
    <message>
        <source>&amp;From Memory</source>
        <translation>Aus dem &amp;Memory</translation>
    </message>
    <message>
        <source>&amp;Fill from Memory...</source>
        <translation>Aus dem Memory &amp;füllen …</translation>
    </message>
    <message>
        <source>, from memory: %1</source>
        <translation>, aus dem Memory: %1</translation>
    </message>
    <message>
        <source>Add &amp;Term...</source>
        <translation>&amp;Begriff hinzufügen …</translation>
    </message>
    <message>
        <source>Import &amp;Glossary...</source>
        <translation>&amp;Glossar importieren …</translation>
    </message>
    <message>
        <source>&amp;Export to XLIFF...</source>
        <translation>Als X&amp;LIFF exportieren …</translation>
    </message>
    <message>
        <source>&amp;Import from XLIFF...</source>
        <translation>Aus XLIFF i&amp;mportieren …</translation>
    </message>
    <message>
        <source>Export Gl&amp;ossary...</source>
        <translation>Gl&amp;ossar exportieren …</translation>
    </message>
    <message>
        <source>Memory Ser&amp;ver...</source>
        <translation>Se&amp;rver des Memorys …</translation>
    </message>
</context>
<context>
    <name>TF_binheader</name>
    <message>
        <source>Lang File Header</source>
        <translation>Kopfdaten der Sprachdatei</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Sprache:</translation>
    </message>
    <message>
        <source>Creator:</source>
        <translation>Ersteller:</translation>
    </message>
    <message>
        <source>Description:</source>
        <translation>Beschreibung:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TermCommands</name>
    <message>
        <source>Added the term &quot;%1&quot; to the glossary.</source>
        <translation>Der Begriff „%1“ wurde ins Glossar aufgenommen.</translation>
    </message>
    <message>
        <source>Import Glossary</source>
        <translation>Glossar importieren</translation>
    </message>
    <message>
        <source>Glossary Files(*.tbx *.csv *.tsv)</source>
        <translation>Glossardateien(*.tbx *.csv *.tsv)</translation>
    </message>
    <message>
        <source>All Files(*.*)</source>
        <translation>Alle Dateien(*.*)</translation>
    </message>
    <message>
        <source>Importing %1...</source>
        <translation>%1 wird importiert …</translation>
    </message>
    <message>
        <source>Imported from %1: %2 terms, %3 new.</source>
        <translation>Aus %1 importiert: %2 Begriffe, %3 neu.</translation>
    </message>
    <message>
        <source>Export Glossary</source>
        <translation>Glossar exportieren</translation>
    </message>
    <message>
        <source>TBX File(*.tbx)</source>
        <translation>TBX-Datei(*.tbx)</translation>
    </message>
    <message>
        <source>Exporting to %1...</source>
        <translation>Export nach %1 …</translation>
    </message>
    <message>
        <source>Exported %1 terms to %2.</source>
        <translation>%1 Begriffe nach %2 exportiert.</translation>
    </message>
</context>
<context>
    <name>ToolsCommands</name>
    <message>
        <source>PO File(*.po)</source>
        <translation>PO-Datei(*.po)</translation>
    </message>
    <message>
        <source>All Files(*.*)</source>
        <translation>Alle Dateien(*.*)</translation>
    </message>
    <message>
        <source>Export to PO</source>
        <translation>Als PO exportieren</translation>
    </message>
    <message>
        <source>Rows not exported</source>
        <translation>Nicht exportierte Zeilen</translation>
    </message>
    <message>
        <source>Exported to %1.</source>
        <translation>Nach %1 exportiert.</translation>
    </message>
    <message>
        <source>Import from PO</source>
        <translation>Aus PO importieren</translation>
    </message>
    <message>
        <source>Entries not imported</source>
        <translation>Nicht importierte Einträge</translation>
    </message>
    <message>
        <source>%1 translation(s) taken from %2.</source>
        <translation>%1 Übersetzung(en) aus %2 übernommen.</translation>
    </message>
    <message>
        <source>Open the original of the new version first.</source>
        <translation>Öffnen Sie zuerst das Original der neuen Version.</translation>
    </message>
    <message>
        <source>Open Old Original</source>
        <translation>Altes Original öffnen</translation>
    </message>
    <message>
        <source>Open Old Destination</source>
        <translation>Alte Zieldatei öffnen</translation>
    </message>
    <message>
        <source>%1 has unsaved changes from an earlier session. Open it and restore or discard them first.</source>
        <translation>%1 hat ungespeicherte Änderungen aus einer früheren Sitzung. Öffnen Sie die Datei und stellen Sie die Änderungen zuerst wieder her oder verwerfen Sie sie.</translation>
    </message>
    <message>
        <source>Messages from the update</source>
        <translation>Meldungen der Aktualisierung</translation>
    </message>
    <message>
        <source>Updated: %1 kept, %2 moved, %3 source changed, %4 suggestions, %5 dropped.</source>
        <translation>Aktualisiert: %1 behalten, %2 verschoben, %3 mit geändertem Quelltext, %4 Vorschläge, %5 entfallen.</translation>
    </message>
    <message>
        <source>XLIFF File(*.xlf *.xliff)</source>
        <translation>XLIFF-Datei(*.xlf *.xliff)</translation>
    </message>
    <message>
        <source>Export to XLIFF</source>
        <translation>Als XLIFF exportieren</translation>
    </message>
    <message>
        <source>Which version of XLIFF? Every tool reads 1.2; choose 2.0 for a tool that asks for it.</source>
        <translation>Welche Version von XLIFF? Jedes Werkzeug liest 1.2; wählen Sie 2.0 für ein Werkzeug, das danach verlangt.</translation>
    </message>
    <message>
        <source>XLIFF &amp;1.2</source>
        <translation>XLIFF &amp;1.2</translation>
    </message>
    <message>
        <source>XLIFF &amp;2.0</source>
        <translation>XLIFF &amp;2.0</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Import from XLIFF</source>
        <translation>Aus XLIFF importieren</translation>
    </message>
    <message>
        <source>Units not imported</source>
        <translation>Nicht importierte Einheiten</translation>
    </message>
</context>
<context>
    <name>TranslationSession</name>
    <message>
        <source>Update from Older Version</source>
        <translation>Aus älterer Version aktualisieren</translation>
    </message>
    <message>
        <source>Accept Translation</source>
        <translation>Übersetzung übernehmen</translation>
    </message>
    <message>
        <source>Typing</source>
        <translation>Tippen</translation>
    </message>
    <message>
        <source>Copy Source</source>
        <translation>Quelltext kopieren</translation>
    </message>
    <message>
        <source>Use Earlier Translation</source>
        <translation>Frühere Übersetzung verwenden</translation>
    </message>
    <message>
        <source>Fill Identical Sources</source>
        <translation>Gleiche Quelltexte füllen</translation>
    </message>
    <message>
        <source>Load Translations</source>
        <translation>Übersetzungen laden</translation>
    </message>
    <message>
        <source>Import from PO</source>
        <translation>Aus PO importieren</translation>
    </message>
    <message>
        <source>Restore Unsaved Changes</source>
        <translation>Ungespeicherte Änderungen wiederherstellen</translation>
    </message>
    <message>
        <source>Fill from Memory</source>
        <translation>Aus dem Memory füllen</translation>
    </message>
    <message>
        <source>Import from XLIFF</source>
        <translation>Aus XLIFF importieren</translation>
    </message>
</context>
<context>
    <name>lgbtool</name>
    <message>
        <source>kept: %1, moved: %2, source changed: %3, suggestions: %4, dropped: %5</source>
        <translation>behalten: %1, verschoben: %2, Quelltext geändert: %3, Vorschläge: %4, entfallen: %5</translation>
    </message>
    <message>
        <source>unknown code page %1 (known: %2)</source>
        <translation>unbekannte Codepage %1 (bekannt: %2)</translation>
    </message>
    <message>
        <source>unknown check id %1</source>
        <translation>unbekannte Prüfungskennung %1</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>kein Befehl angegeben</translation>
    </message>
    <message>
        <source>unknown command %1</source>
        <translation>unbekannter Befehl %1</translation>
    </message>
    <message>
        <source>wrong number of files for %1</source>
        <translation>falsche Anzahl von Dateien für %1</translation>
    </message>
    <message>
        <source>%1 needs -o OUTPUT</source>
        <translation>%1 braucht -o OUTPUT</translation>
    </message>
    <message>
        <source>the OUTPUT file name is empty</source>
        <translation>der Dateiname OUTPUT ist leer</translation>
    </message>
    <message>
        <source>--report belongs to update</source>
        <translation>--report gehört zu update</translation>
    </message>
    <message>
        <source>--all and --ignore belong to check</source>
        <translation>--all und --ignore gehören zu check</translation>
    </message>
    <message>
        <source>OUTPUT would overwrite %1</source>
        <translation>OUTPUT würde %1 überschreiben</translation>
    </message>
    <message>
        <source>--report FILE would overwrite %1</source>
        <translation>--report FILE würde %1 überschreiben</translation>
    </message>
    <message>
        <source>--report FILE would overwrite OUTPUT</source>
        <translation>--report FILE würde OUTPUT überschreiben</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 braucht einen Wert</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unbekannte Option %1</translation>
    </message>
    <message>
        <source>%1 is not a valid language file.</source>
        <translation>%1 ist keine gültige Sprachdatei.</translation>
    </message>
    <message>
        <source>Try &apos;lgbtool --help&apos; for more information.</source>
        <translation>„lgbtool --help“ liefert weitere Informationen.</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Nicht genug Arbeitsspeicher</translation>
    </message>
    <message>
        <source>unknown language code %1</source>
        <translation>unbekannter Sprachcode %1</translation>
    </message>
    <message>
        <source>--min needs a number from 0 to 100</source>
        <translation>--min braucht eine Zahl von 0 bis 100</translation>
    </message>
    <message>
        <source>memory needs a command: add, import, export, lookup, search or stats</source>
        <translation>memory braucht einen Befehl: add, import, export, lookup, search oder stats</translation>
    </message>
    <message>
        <source>unknown memory command %1</source>
        <translation>unbekannter memory-Befehl %1</translation>
    </message>
    <message>
        <source>wrong number of arguments for %1</source>
        <translation>falsche Anzahl von Argumenten für %1</translation>
    </message>
    <message>
        <source>%1 does not belong to %2</source>
        <translation>%1 gehört nicht zu %2</translation>
    </message>
    <message>
        <source>memory lookup needs --source-lang and --target-lang</source>
        <translation>memory lookup braucht --source-lang und --target-lang</translation>
    </message>
    <message>
        <source>the %1&apos;s header names no language: give %2</source>
        <translation>die Kopfdaten von %1 nennen keine Sprache: %2 angeben</translation>
    </message>
    <message>
        <source>units: %1, new: %2</source>
        <translation>Einheiten: %1, neu: %2</translation>
    </message>
    <message>
        <source>filled: %1 (100%: %2, below 100%: %3), not held by the code page: %4</source>
        <translation>gefüllt: %1 (100 %: %2, unter 100 %: %3), von der Codepage nicht darstellbar: %4</translation>
    </message>
    <message>
        <source>%1 units hold characters that XML cannot hold and were left out.</source>
        <translation>%1 Einheiten enthalten Zeichen, die XML nicht aufnehmen kann, und wurden ausgelassen.</translation>
    </message>
    <message>
        <source>units: %1</source>
        <translation>Einheiten: %1</translation>
    </message>
    <message>
        <source>--spell belongs to check</source>
        <translation>--spell gehört zu check</translation>
    </message>
    <message>
        <source>no spelling dictionary for %1: %2</source>
        <translation>kein Rechtschreibwörterbuch für %1: %2</translation>
    </message>
    <message>
        <source>no spelling dictionary for %1 (available: %2)</source>
        <translation>kein Rechtschreibwörterbuch für %1 (vorhanden: %2)</translation>
    </message>
    <message>
        <source>glossary needs a command: import, export or list</source>
        <translation>glossary braucht einen Befehl: import, export oder list</translation>
    </message>
    <message>
        <source>unknown glossary command %1</source>
        <translation>unbekannter glossary-Befehl %1</translation>
    </message>
    <message>
        <source>the glossary holds more than one language pair: give --source-lang and --target-lang</source>
        <translation>das Glossar enthält mehr als ein Sprachpaar: --source-lang und --target-lang angeben</translation>
    </message>
    <message>
        <source>terms: %1, new: %2</source>
        <translation>Begriffe: %1, neu: %2</translation>
    </message>
    <message>
        <source>terms: %1</source>
        <translation>Begriffe: %1</translation>
    </message>
    <message>
        <source>--glossary belongs to check</source>
        <translation>--glossary gehört zu check</translation>
    </message>
    <message>
        <source>unknown XLIFF version %1 (known: 1.2, 2.0)</source>
        <translation>unbekannte XLIFF-Version %1 (bekannt: 1.2, 2.0)</translation>
    </message>
    <message>
        <source>-o belongs to merge, export-po, import-po, export-xliff, import-xliff and update</source>
        <translation>-o gehört zu merge, export-po, import-po, export-xliff, import-xliff und update</translation>
    </message>
    <message>
        <source>--codepage belongs to check, export-po, import-po, export-xliff, import-xliff and update</source>
        <translation>--codepage gehört zu check, export-po, import-po, export-xliff, import-xliff und update</translation>
    </message>
    <message>
        <source>--header-from belongs to import-po and import-xliff</source>
        <translation>--header-from gehört zu import-po und import-xliff</translation>
    </message>
    <message>
        <source>--xliff belongs to export-xliff</source>
        <translation>--xliff gehört zu export-xliff</translation>
    </message>
    <message>
        <source>--source-lang and --target-lang belong to export-xliff, pretranslate and the memory and glossary commands</source>
        <translation>--source-lang und --target-lang gehören zu export-xliff, pretranslate und den memory- und glossary-Befehlen</translation>
    </message>
    <message>
        <source>Usage: lgbtool dump ORIGINAL [DESTINATION]
  or:  lgbtool merge ORIGINAL DESTINATION -o OUTPUT
  or:  lgbtool stats ORIGINAL [DESTINATION]
  or:  lgbtool check ORIGINAL [DESTINATION] [--codepage CP] [--all] [--ignore ID,...]
                     [--spell LANG] [--glossary FILE|memory]
  or:  lgbtool export-po ORIGINAL [DESTINATION] -o OUT.po [--codepage CP]
  or:  lgbtool import-po ORIGINAL PO -o OUT.lgb [--header-from DESTINATION]
                         [--codepage CP]
  or:  lgbtool export-xliff ORIGINAL [DESTINATION] -o OUT.xlf [--xliff 1.2|2.0]
                            [--codepage CP] [--source-lang L] [--target-lang L]
  or:  lgbtool import-xliff ORIGINAL FILE.xlf -o OUT.lgb [--header-from DESTINATION]
                            [--codepage CP]
  or:  lgbtool update NEW_ORIGINAL OLD_ORIGINAL OLD_DESTINATION -o OUTPUT
                      [--report FILE] [--codepage CP]
  or:  lgbtool memory add ORIGINAL DESTINATION [--source-lang L] [--target-lang L]
                          [--codepage CP]
  or:  lgbtool memory import FILE.tmx
  or:  lgbtool memory export -o FILE.tmx [--source-lang L] [--target-lang L]
  or:  lgbtool memory lookup [TEXT] --source-lang L --target-lang L [--min N]
  or:  lgbtool memory search WORDS...
  or:  lgbtool memory stats
  or:  lgbtool pretranslate ORIGINAL DESTINATION -o OUTPUT [--min N] [--report FILE]
                            [--source-lang L] [--target-lang L] [--codepage CP]
  or:  lgbtool glossary import FILE [--source-lang L] [--target-lang L]
  or:  lgbtool glossary export -o FILE.tbx [--source-lang L] [--target-lang L]
  or:  lgbtool glossary list [--source-lang L] [--target-lang L]
  (every memory and glossary command and pretranslate take --memory FILE|SERVER)
Opens .lgb language files the way the translation editor does: ORIGINAL alone
as both original and destination, or ORIGINAL and then DESTINATION merged into
it. The loaders&apos; messages go to standard error, one line each.

Commands:
  dump    print the table, one line per row: section, item, source text,
          translation and row key, separated by TABs
  merge   write the merged destination to OUTPUT
  stats   count sections, items, and translations that are empty, equal to
          the source or different from it
  check   print the findings of the translation checks, one line each: row
          number, section, item, check id and message, separated by TABs.
          Checks: accelerator, accelerator-clash, placeholder, whitespace,
          punctuation; with --all also untranslated and same-as-source; with
          --spell also spelling; with --glossary also terminology
  export-po  write the table as a UTF-8 PO file: one entry per item, its
             msgctxt &quot;section|item&quot;, msgid the source, msgstr the translation;
             items holding byte 0x04, which PO cannot hold, are reported and
             left out
  import-po  put the PO file&apos;s translations into ORIGINAL&apos;s table by context
             and write it as a destination; entries not taken, fuzzy ones,
             and changed source texts are reported, one line each
  export-xliff  write the table as an XLIFF file: one unit per item, named
             &quot;section|item&quot; as in export-po, in a group per section; rows
             whose texts hold control characters, which XML cannot hold, are
             reported and left out
  import-xliff  put the XLIFF file&apos;s translations into ORIGINAL&apos;s table by
             unit (by id in 1.2, by name in 2.0) and write it as a
             destination; units not taken, of other files or without a
             translation, dropped markup and changed source texts are
             reported, one line each
  update  carry the translation OLD_DESTINATION of OLD_ORIGINAL over to
          NEW_ORIGINAL and write it to OUTPUT: translations follow their key,
          then their unchanged source text to renamed items; print a summary
          (kept, moved, source changed, suggestions, dropped)
  memory  the translation memory, by default memory.sqlite in the program&apos;s
          data folder (~/.local/share/lgbtranslate/lgbtranslate):
          add     add the translated rows of a file pair; the languages come
                  from the headers&apos; Language fields unless given
          import  add the units of a TMX file, all or none
          export  write the units (of a language pair) as TMX 1.4
          lookup  print the matches for TEXT, best first, one line each:
                  similarity (0 to 100), source, translation and origin
                  (file|section|item), separated by TABs; without TEXT, answer
                  each line of standard input, each answer ended by an empty
                  line
          search  print the units whose source or translation holds every
                  word (or the &quot;quoted phrase&quot;): source and target language,
                  source, translation and origin, separated by TABs
          stats   print the units per language pair
  glossary  the agreed terms, kept in the memory&apos;s file (or glossary.sqlite
          beside it when there is no memory):
          import  add the terms of a TBX, CSV or TSV file, all or none; a CSV
                  or TSV file needs --source-lang and --target-lang
          export  write the terms (of a language pair) as TBX
          list    print the terms, one line each: source and target
                  language, term, translations separated by |, note, and
                  &quot;case&quot; when case matters, separated by TABs
  pretranslate  fill the empty translations of the pair from the memory and
          write OUTPUT: by default from identical sources (100%) only, with
          --min N from the best match at or above N%

Options:
  -o, --output=FILE  the file that merge, export-po, import-po, export-xliff,
                     import-xliff or update writes
  --codepage=CP      the Windows code page of the language files&apos; texts by
                     number: 874, 932, 936, 949, 950 or 1250 to 1258;
                     default: the locale&apos;s (check, export-po, import-po,
                     export-xliff, import-xliff, update)
  --xliff=VERSION    export-xliff: XLIFF 1.2 (the default) or 2.0
  --all              check: run every check, untranslated and same-as-source
                     included
  --ignore=ID,...    check: skip these checks
  --spell=LANG       check: also check the spelling of the translations with
                     the dictionary LANG, e.g. de_DE
  --header-from=FILE import-po and import-xliff take the destination header
                     from FILE instead of ORIGINAL
  --report=FILE      update: write a TSV line per moved, source-changed and
                     suggested row: row, section, item, kind, old section, old
                     item, similarity, old translation; pretranslate: a line
                     per filled row: row, section, item, similarity, memory
                     source, translation, origin
  --glossary=FILE    check: also check the terms of a TBX, CSV or TSV file, or
                     with &quot;memory&quot; of the stored glossary, or of a server&apos;s
                     (postgresql://...), in the languages the headers name
  --memory=FILE      the translation memory (and glossary) to use: a file, or a
                     PostgreSQL server as libpq names it (postgresql://...)
  --source-lang=L, --target-lang=L  languages as codes (de, pt-BR): memory add
                     and pretranslate take them instead of the headers&apos;, as
                     export-xliff does; lookup
                     needs both, export and glossary list keep to them,
                     glossary import takes them instead of the file&apos;s
  --min=N            the lowest similarity: lookup 75 by default, pretranslate
                     100
  -h, --help         show this help and exit
  -V, --version      show the version and exit

Bytes are printed as they are, except \\, \t, \r, \n and \xHH for the other
control bytes and DEL.

Exit status:
  0   done; check: no findings
  1   a file could not be read or written, or memory ran out; check: findings
  2   a file is not a language file
  3   done, but a load or merge gave messages, export-po left items out,
      import-po or import-xliff reported entries, or the memory file was
      set aside
  4   the PO file is not valid PO, holds a NUL, or its charset is unknown;
      the XLIFF file is not XLIFF 1.2 or 2.0 or not well-formed (nothing is
      written);
      the TMX file is not TMX or not well-formed (nothing of it is added);
      the glossary file is not one, is damaged or holds terms in other
      languages (nothing of it is added or checked)
  64  wrong usage, or an output that would overwrite an input other than the
      destination being saved, or the other output
</source>
        <translation>Aufruf: lgbtool dump ORIGINAL [DESTINATION]
  oder: lgbtool merge ORIGINAL DESTINATION -o OUTPUT
  oder: lgbtool stats ORIGINAL [DESTINATION]
  oder: lgbtool check ORIGINAL [DESTINATION] [--codepage CP] [--all] [--ignore ID,...]
                     [--spell LANG] [--glossary FILE|memory]
  oder: lgbtool export-po ORIGINAL [DESTINATION] -o OUT.po [--codepage CP]
  oder: lgbtool import-po ORIGINAL PO -o OUT.lgb [--header-from DESTINATION]
                          [--codepage CP]
  oder: lgbtool export-xliff ORIGINAL [DESTINATION] -o OUT.xlf [--xliff 1.2|2.0]
                             [--codepage CP] [--source-lang L] [--target-lang L]
  oder: lgbtool import-xliff ORIGINAL FILE.xlf -o OUT.lgb [--header-from DESTINATION]
                             [--codepage CP]
  oder: lgbtool update NEW_ORIGINAL OLD_ORIGINAL OLD_DESTINATION -o OUTPUT
                       [--report FILE] [--codepage CP]
  oder: lgbtool memory add ORIGINAL DESTINATION [--source-lang L] [--target-lang L]
                          [--codepage CP]
  oder: lgbtool memory import FILE.tmx
  oder: lgbtool memory export -o FILE.tmx [--source-lang L] [--target-lang L]
  oder: lgbtool memory lookup [TEXT] --source-lang L --target-lang L [--min N]
  oder: lgbtool memory search WORDS...
  oder: lgbtool memory stats
  oder: lgbtool pretranslate ORIGINAL DESTINATION -o OUTPUT [--min N] [--report FILE]
                            [--source-lang L] [--target-lang L] [--codepage CP]
  oder: lgbtool glossary import FILE [--source-lang L] [--target-lang L]
  oder: lgbtool glossary export -o FILE.tbx [--source-lang L] [--target-lang L]
  oder: lgbtool glossary list [--source-lang L] [--target-lang L]
  (alle memory- und glossary-Befehle und pretranslate nehmen --memory FILE|SERVER)
Öffnet .lgb-Sprachdateien wie der Übersetzungseditor: ORIGINAL allein als
Original und Ziel zugleich, oder ORIGINAL und dann DESTINATION darin
eingefügt. Die Meldungen der Ladevorgänge gehen auf die Standardfehlerausgabe,
je eine Zeile.

Befehle:
  dump    gibt die Tabelle aus, eine Zeile je Tabellenzeile: Formular, Eintrag,
          Quelltext, Übersetzung und Zeilenschlüssel, durch TAB getrennt
  merge   schreibt das zusammengeführte Ziel nach OUTPUT
  stats   zählt Formulare, Einträge und Übersetzungen, die leer, gleich dem
          Quelltext oder von ihm verschieden sind
  check   gibt die Befunde der Übersetzungsprüfungen aus, je einer pro Zeile:
          Zeilennummer, Formular, Eintrag, Prüfungskennung und Meldung, durch
          TAB getrennt. Prüfungen: accelerator, accelerator-clash,
          placeholder, whitespace, punctuation; mit --all auch untranslated
          und same-as-source; mit --spell auch spelling; mit --glossary
          auch terminology
  export-po  schreibt die Tabelle als UTF-8-PO-Datei: ein Eintrag je Tabellen-
             eintrag mit msgctxt &quot;Formular|Eintrag&quot;, msgid dem Quelltext und
             msgstr der Übersetzung; Einträge mit dem Byte 0x04, das PO nicht
             aufnehmen kann, werden gemeldet und ausgelassen
  import-po  übernimmt die Übersetzungen der PO-Datei nach Kontext in die
             Tabelle von ORIGINAL und schreibt sie als Ziel; nicht übernommene
             und unscharfe Einträge sowie geänderte Quelltexte werden
             gemeldet, je einer pro Zeile
  export-xliff  schreibt die Tabelle als XLIFF-Datei: eine Einheit je
             Tabelleneintrag, benannt &quot;Formular|Eintrag&quot; wie bei export-po,
             eine Gruppe je Formular; Zeilen, deren Texte Steuerzeichen
             enthalten, die XML nicht aufnehmen kann, werden gemeldet und
             ausgelassen
  import-xliff  übernimmt die Übersetzungen der XLIFF-Datei nach Einheit (in
             1.2 nach id, in 2.0 nach name) in die Tabelle von ORIGINAL und
             schreibt sie als Ziel; nicht übernommene Einheiten, solche
             anderer Dateien oder ohne Übersetzung, verworfenes Markup und
             geänderte Quelltexte werden gemeldet, je eine pro Zeile
  update  überträgt die Übersetzung OLD_DESTINATION von OLD_ORIGINAL auf
          NEW_ORIGINAL und schreibt sie nach OUTPUT: Übersetzungen folgen ihrem
          Schlüssel, dann ihrem unveränderten Quelltext zu umbenannten
          Einträgen; gibt eine Zusammenfassung aus (behalten, verschoben,
          Quelltext geändert, Vorschläge, entfallen)
  memory  das Translation-Memory, vorgegeben memory.sqlite im
          Datenordner des Programms (~/.local/share/lgbtranslate/lgbtranslate):
          add     fügt die übersetzten Zeilen eines Dateipaars hinzu; die
                  Sprachen kommen aus den Language-Feldern der Kopfdaten, wenn
                  sie nicht angegeben sind
          import  fügt die Einheiten einer TMX-Datei hinzu, alle oder keine
          export  schreibt die Einheiten (eines Sprachpaars) als TMX 1.4
          lookup  gibt die Treffer für TEXT aus, die besten zuerst, je einer
                  pro Zeile: Ähnlichkeit (0 bis 100), Quelltext, Übersetzung
                  und Herkunft (Datei|Formular|Eintrag), durch TAB getrennt;
                  ohne TEXT wird jede Zeile der Standardeingabe beantwortet,
                  jede Antwort endet mit einer Leerzeile
          search  gibt die Einheiten aus, deren Quelltext oder Übersetzung jedes
                  Wort (oder die &quot;Phrase in Anführungszeichen&quot;) enthält: Quell-
                  und Zielsprache, Quelltext, Übersetzung und Herkunft, durch
                  TAB getrennt
          stats   gibt die Einheiten je Sprachpaar aus
  glossary  die vereinbarten Begriffe, in der Datei des Memorys (oder in
          glossary.sqlite daneben, wenn es kein Memory gibt):
          import  fügt die Begriffe einer TBX-, CSV- oder TSV-Datei hinzu, alle
                  oder keine; eine CSV- oder TSV-Datei braucht --source-lang
                  und --target-lang
          export  schreibt die Begriffe (eines Sprachpaars) als TBX
          list    gibt die Begriffe aus, je einen pro Zeile: Quell- und
                  Zielsprache, Begriff, Übersetzungen durch | getrennt,
                  Anmerkung und &quot;case&quot;, wenn die Groß- und Kleinschreibung
                  zählt, durch TAB getrennt
  pretranslate  füllt die leeren Übersetzungen des Paars aus dem Memory
          und schreibt OUTPUT: vorgegeben nur aus gleichen Quelltexten (100 %),
          mit --min N aus dem besten Treffer ab N %

Optionen:
  -o, --output=FILE  die Datei, die merge, export-po, import-po, export-xliff,
                     import-xliff oder update schreibt
  --codepage=CP      die Windows-Codepage der Texte der Sprachdateien als Zahl:
                     874, 932, 936, 949, 950 oder 1250 bis 1258; Vorgabe: die
                     des Gebietsschemas (check, export-po, import-po,
                     export-xliff, import-xliff, update)
  --xliff=VERSION    export-xliff: XLIFF 1.2 (die Vorgabe) oder 2.0
  --all              check: jede Prüfung ausführen, auch untranslated und
                     same-as-source
  --ignore=ID,...    check: diese Prüfungen auslassen
  --spell=LANG       check: auch die Rechtschreibung der Übersetzungen prüfen,
                     mit dem Wörterbuch LANG, z. B. de_DE
  --header-from=FILE import-po und import-xliff übernehmen die Kopfdaten des
                     Ziels aus FILE statt aus ORIGINAL
  --report=FILE      update: schreibt eine TSV-Zeile je verschobener, im
                     Quelltext geänderter und vorgeschlagener Zeile: Zeile,
                     Formular, Eintrag, Art, altes Formular, alter Eintrag,
                     Ähnlichkeit, alte Übersetzung; pretranslate: eine Zeile
                     je gefüllter Zeile: Zeile, Formular, Eintrag, Ähnlichkeit,
                     Quelltext im Memory, Übersetzung, Herkunft
  --glossary=FILE    check: auch die Begriffe einer TBX-, CSV- oder TSV-Datei
                     prüfen, oder mit &quot;memory&quot; die des gespeicherten Glossars,
                     oder die eines Servers (postgresql://...), in den Sprachen,
                     die die Kopfdaten nennen
  --memory=FILE      das zu verwendende Translation-Memory (und Glossar): eine
                     Datei oder ein PostgreSQL-Server, wie libpq ihn nennt
                     (postgresql://...)
  --source-lang=L, --target-lang=L  Sprachen als Codes (de, pt-BR): memory add
                     und pretranslate nehmen sie statt der aus den Kopfdaten,
                     ebenso export-xliff; lookup braucht beide, export und glossary list
                     beschränken sich auf sie, glossary import nimmt sie statt
                     der aus der Datei
  --min=N            die kleinste Ähnlichkeit: lookup vorgegeben 75,
                     pretranslate 100
  -h, --help         diese Hilfe anzeigen und beenden
  -V, --version      die Version anzeigen und beenden

Bytes werden unverändert ausgegeben, außer \\, \t, \r, \n und \xHH für die
übrigen Steuerbytes und DEL.

Rückgabewert:
  0   erledigt; check: keine Befunde
  1   eine Datei konnte nicht gelesen oder geschrieben werden, oder der
      Arbeitsspeicher reichte nicht; check: Befunde
  2   eine Datei ist keine Sprachdatei
  3   erledigt, aber Laden oder Zusammenführen gab Meldungen, export-po hat
      Einträge ausgelassen, import-po oder import-xliff hat Einträge
      gemeldet, oder die Datei des Memorys wurde beiseitegelegt
  4   die PO-Datei ist kein gültiges PO, enthält ein NUL, oder ihr Zeichensatz
      ist unbekannt; die XLIFF-Datei ist kein XLIFF 1.2 oder 2.0 oder nicht
      wohlgeformt (nichts wird geschrieben); die TMX-Datei ist kein TMX oder nicht wohlgeformt (nichts
      davon wird hinzugefügt); die Glossardatei ist keine, ist beschädigt oder
      enthält Begriffe in anderen Sprachen (nichts davon wird hinzugefügt oder
      geprüft)
  64  falscher Aufruf, oder eine Ausgabe würde eine andere Eingabe als das zu
      speichernde Ziel oder die andere Ausgabe überschreiben

</translation>
    </message>
</context>
<context>
    <name>lgbtranslate</name>
    <message>
        <source>Translation editor for the binary user-interface language files (.lgb) of a mail client.
One file opens as both original and destination, so that Save writes the translations back into it; two open as original and then destination, e.g. to carry an old translation over to a new original.
Exit status: 0 closed normally, 1 wrong usage.</source>
        <translation>Übersetzungseditor für die binären Sprachdateien (.lgb) der Bedienoberfläche eines E-Mail-Programms.
Eine Datei öffnet sich als Original und Ziel zugleich, sodass Speichern die Übersetzungen in sie zurückschreibt; zwei öffnen sich als Original und dann als Ziel, z. B. um eine alte Übersetzung auf ein neues Original zu übertragen.
Rückgabewert: 0 normal beendet, 1 falscher Aufruf.</translation>
    </message>
    <message>
        <source>the language file to translate</source>
        <translation>die zu übersetzende Sprachdatei</translation>
    </message>
    <message>
        <source>the translation merged into it</source>
        <translation>die darin eingefügte Übersetzung</translation>
    </message>
    <message>
        <source>lgbtranslate: at most two files, ORIGINAL and DESTINATION</source>
        <translation>lgbtranslate: höchstens zwei Dateien, ORIGINAL und DESTINATION</translation>
    </message>
</context>
</TS>
