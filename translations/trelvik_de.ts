<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>AppPaths</name>
    <message>
        <source>The folder &quot;%1&quot; cannot be created: %2</source>
        <translation>Der Ordner „%1“ kann nicht angelegt werden: %2</translation>
    </message>
</context>
<context>
    <name>ArchiveFormat</name>
    <message>
        <source>put it into %1/</source>
        <translation>in %1/ legen</translation>
    </message>
    <message>
        <source>unzip it in %1/</source>
        <translation>in %1/ entpacken</translation>
    </message>
</context>
<context>
    <name>ArchiveSettings</name>
    <message>
        <source>%1: Target=%2 is not a target; %3 archives are made.</source>
        <translation>%1: Target=%2 ist kein Ziel; es werden %3-Archive erstellt.</translation>
    </message>
    <message>
        <source>%1: StallSeconds=%2 is not a whole number of seconds from 1 up; an archiver silent for %3 seconds is stopped.</source>
        <translation>%1: StallSeconds=%2 ist keine ganze Zahl von Sekunden ab 1; ein Archivierer, der %3 Sekunden lang still ist, wird angehalten.</translation>
    </message>
    <message>
        <source>%1: Jobs=%2 is not a whole number from 0 up; one archiver runs per processor.</source>
        <translation>%1: Jobs=%2 ist keine ganze Zahl ab 0; es läuft ein Archivierer je Prozessor.</translation>
    </message>
    <message>
        <source>%1: Companions=%2 is neither Yes nor No; maps are packed with their companions.</source>
        <translation>%1: Companions=%2 ist weder Yes noch No; Maps werden mit ihren Begleitdateien gepackt.</translation>
    </message>
</context>
<context>
    <name>ArchiveTarget</name>
    <message>
        <source>Windows archives</source>
        <translation>Windows-Archive</translation>
    </message>
    <message>
        <source>Linux archives</source>
        <translation>Linux-Archive</translation>
    </message>
    <message>
        <source>Packages for source ports (.pk3, .zip)</source>
        <translation>Pakete für Source-Ports (.pk3, .zip)</translation>
    </message>
</context>
<context>
    <name>ArchiveVerifier</name>
    <message>
        <source>The archive failed its check: %1.</source>
        <translation>Das Archiv hat die Prüfung nicht bestanden: %1.</translation>
    </message>
    <message>
        <source>Stopped while the archive was being checked.</source>
        <translation>Angehalten, während das Archiv geprüft wurde.</translation>
    </message>
    <message>
        <source>it does not hold %1</source>
        <translation>es enthält %1 nicht</translation>
    </message>
    <message>
        <source>it holds %1, which was not packed</source>
        <translation>es enthält %1, das nicht gepackt wurde</translation>
    </message>
    <message>
        <source>it is not a Linux program (no ELF header)</source>
        <translation>es ist kein Linux-Programm (kein ELF-Kopf)</translation>
    </message>
    <message>
        <source>it is not a Windows program (no MZ header)</source>
        <translation>es ist kein Windows-Programm (kein MZ-Kopf)</translation>
    </message>
    <message>
        <source>it is not a Windows program (no PE header)</source>
        <translation>es ist kein Windows-Programm (kein PE-Kopf)</translation>
    </message>
    <message>
        <source>it is not a 64-bit Windows program</source>
        <translation>es ist kein 64-Bit-Windows-Programm</translation>
    </message>
    <message>
        <source>no cause given</source>
        <translation>ohne Angabe eines Grundes</translation>
    </message>
    <message>
        <source>%1 cannot be read to compare its %2 with it</source>
        <translation>%1 kann nicht gelesen werden, um %2 im Archiv damit zu vergleichen</translation>
    </message>
    <message>
        <source>its %1 is shorter than the file packed (%2 of %3 bytes)</source>
        <translation>seine Datei %1 ist kürzer als die gepackte Datei (%2 von %3 Bytes)</translation>
    </message>
    <message>
        <source>its %1 is longer than the file packed (%2 bytes, not %3)</source>
        <translation>seine Datei %1 ist länger als die gepackte Datei (%2 Bytes statt %3)</translation>
    </message>
    <message>
        <source>it is damaged (%1, in %2)</source>
        <translation>es ist beschädigt (%1, in %2)</translation>
    </message>
    <message>
        <source>it is damaged (data out of order in %1)</source>
        <translation>es ist beschädigt (Daten in falscher Reihenfolge in %1)</translation>
    </message>
    <message>
        <source>its %1 differs from the file packed</source>
        <translation>seine Datei %1 weicht von der gepackten Datei ab</translation>
    </message>
    <message>
        <source>it is damaged (%1)</source>
        <translation>es ist beschädigt (%1)</translation>
    </message>
    <message>
        <source>The archive could not be checked: %1.</source>
        <translation>Das Archiv konnte nicht geprüft werden: %1.</translation>
    </message>
    <message>
        <source>7-Zip (7zz) was not found on PATH</source>
        <translation>7-Zip (7zz) wurde im PATH nicht gefunden</translation>
    </message>
    <message>
        <source>no plain name could be made for 7-Zip to read it by</source>
        <translation>es konnte kein einfacher Name angelegt werden, unter dem 7-Zip es lesen kann</translation>
    </message>
    <message>
        <source>7-Zip (7zz) could not be started: %1</source>
        <translation>7-Zip (7zz) konnte nicht gestartet werden: %1</translation>
    </message>
    <message>
        <source>7-Zip (7zz) did nothing for %1 seconds and was stopped</source>
        <translation>7-Zip (7zz) hat %1 Sekunden lang nichts getan und wurde angehalten</translation>
    </message>
    <message>
        <source>its %1 is shorter than the file packed (%2 bytes, not %3)</source>
        <translation>seine Datei %1 ist kürzer als die gepackte Datei (%2 Bytes statt %3)</translation>
    </message>
    <message>
        <source>7-Zip cannot open it as an archive</source>
        <translation>7-Zip kann es nicht als Archiv öffnen</translation>
    </message>
    <message>
        <source>7-Zip finds it damaged (%1)</source>
        <translation>7-Zip findet es beschädigt (%1)</translation>
    </message>
    <message>
        <source>%1 cannot be read to compare the archive with it</source>
        <translation>%1 kann nicht gelesen werden, um das Archiv damit zu vergleichen</translation>
    </message>
    <message>
        <source>7-Zip did not say what it read from it</source>
        <translation>7-Zip hat nicht gemeldet, was es daraus gelesen hat</translation>
    </message>
    <message>
        <source>the files it holds come to %1 bytes, not the %2 bytes packed</source>
        <translation>die Dateien darin ergeben %1 Bytes statt der gepackten %2 Bytes</translation>
    </message>
    <message>
        <source>the content of the files it holds differs from the files packed</source>
        <translation>der Inhalt der Dateien darin weicht von den gepackten Dateien ab</translation>
    </message>
    <message>
        <source>its data ends early</source>
        <translation>seine Daten enden zu früh</translation>
    </message>
    <message>
        <source>its checksum does not match its data</source>
        <translation>seine Prüfsumme passt nicht zu seinen Daten</translation>
    </message>
    <message>
        <source>its compressed data cannot be decoded</source>
        <translation>seine komprimierten Daten lassen sich nicht entpacken</translation>
    </message>
    <message>
        <source>it is not a zip (no zip header)</source>
        <translation>es ist kein Zip (kein Zip-Kopf)</translation>
    </message>
    <message>
        <source>it cannot be read as a zip</source>
        <translation>es lässt sich nicht als Zip lesen</translation>
    </message>
</context>
<context>
    <name>ArchiverRun</name>
    <message>
        <source>Stopped before the archiver started.</source>
        <translation>Angehalten, bevor der Archivierer startete.</translation>
    </message>
    <message>
        <source>The archiver &quot;%1&quot; was not found.</source>
        <translation>Der Archivierer „%1“ wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>The archiver &quot;%1&quot; could not be started: %2</source>
        <translation>Der Archivierer „%1“ konnte nicht gestartet werden: %2</translation>
    </message>
    <message>
        <source>Stopped.</source>
        <translation>Angehalten.</translation>
    </message>
    <message>
        <source>The archiver &quot;%1&quot; did nothing for %2 seconds and was stopped.</source>
        <translation>Der Archivierer „%1“ hat %2 Sekunden lang nichts getan und wurde angehalten.</translation>
    </message>
    <message>
        <source>The archiver &quot;%1&quot; kept printing for %2 seconds without writing its archive and was stopped.</source>
        <translation>Der Archivierer „%1“ hat %2 Sekunden lang nur Text ausgegeben, ohne sein Archiv zu schreiben, und wurde angehalten.</translation>
    </message>
    <message>
        <source>The archiver &quot;%1&quot; crashed (signal %2)</source>
        <translation>Der Archivierer „%1“ ist abgestürzt (Signal %2)</translation>
    </message>
    <message>
        <source>The archiver &quot;%1&quot; failed with exit code %2</source>
        <translation>Der Archivierer „%1“ ist mit dem Exit-Code %2 fehlgeschlagen</translation>
    </message>
    <message>
        <source>The archiver &quot;%1&quot; ended without %2.</source>
        <translation>Der Archivierer „%1“ endete, ohne %2.</translation>
    </message>
    <message>
        <source>%1; it said: &quot;%2&quot;</source>
        <translation>%1; seine eigenen Worte: „%2“</translation>
    </message>
</context>
<context>
    <name>AssetName</name>
    <message>
        <source>is empty</source>
        <translation>ist leer</translation>
    </message>
    <message>
        <source>is longer than 255 bytes</source>
        <translation>ist länger als 255 Bytes</translation>
    </message>
    <message>
        <source>holds a control character</source>
        <translation>enthält ein Steuerzeichen</translation>
    </message>
    <message>
        <source>is an absolute path</source>
        <translation>ist ein absoluter Pfad</translation>
    </message>
    <message>
        <source>names a drive</source>
        <translation>nennt ein Laufwerk</translation>
    </message>
    <message>
        <source>leads out of the game folder</source>
        <translation>führt aus dem Spielordner hinaus</translation>
    </message>
    <message>
        <source>names no file</source>
        <translation>nennt keine Datei</translation>
    </message>
</context>
<context>
    <name>Batch</name>
    <message>
        <source>The output folder &quot;%1&quot; is no longer there.</source>
        <translation>Den Ausgabeordner „%1“ gibt es nicht mehr.</translation>
    </message>
    <message>
        <source>Trelvik can no longer write into the output folder &quot;%1&quot;: %2.</source>
        <translation>Trelvik kann nicht mehr in den Ausgabeordner „%1“ schreiben: %2.</translation>
    </message>
    <message>
        <source>Packing %1 of %2: %3</source>
        <translation>Packe %1 von %2: %3</translation>
    </message>
    <message>
        <source>Packing failed: %1.</source>
        <translation>Packen fehlgeschlagen: %1.</translation>
    </message>
    <message>
        <source>Packing failed.</source>
        <translation>Packen fehlgeschlagen.</translation>
    </message>
</context>
<context>
    <name>BatchReport</name>
    <message>
        <source>
    The archive is at &quot;%1&quot;.</source>
        <translation>
    Das Archiv liegt unter „%1“.</translation>
    </message>
    <message>
        <source>
    The staged copy is at &quot;%1&quot;.</source>
        <translation>
    Die bereitgelegte Kopie liegt unter „%1“.</translation>
    </message>
    <message>
        <source>%1: stopped while it was being packed.</source>
        <translation>%1: angehalten, während es gepackt wurde.</translation>
    </message>
    <message>
        <source>%1: not started, since packing was stopped.</source>
        <translation>%1: nicht begonnen, da das Packen angehalten wurde.</translation>
    </message>
</context>
<context>
    <name>BspFile</name>
    <message>
        <source>its lump directory is cut off (the file ends after %1 bytes)</source>
        <translation>ihr Lump-Verzeichnis ist abgeschnitten (die Datei endet nach %1 Bytes)</translation>
    </message>
    <message>
        <source>its %1 lump runs past the end of the file (byte %2 of %3)</source>
        <translation>ihr Lump „%1“ reicht über das Dateiende hinaus (Byte %2 von %3)</translation>
    </message>
    <message>
        <source>its %1 lump lies inside the header</source>
        <translation>ihr Lump „%1“ liegt im Dateikopf</translation>
    </message>
    <message>
        <source>too short for a map header</source>
        <translation>zu kurz für einen Map-Kopf</translation>
    </message>
    <message>
        <source>IBSP version %1</source>
        <translation>IBSP-Version %1</translation>
    </message>
    <message>
        <source>no known map header</source>
        <translation>kein bekannter Map-Kopf</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>nicht lesbar</translation>
    </message>
    <message>
        <source>it has no lump %1</source>
        <translation>sie hat keinen Lump %1</translation>
    </message>
    <message>
        <source>a lump of %1 bytes is larger than any map needs</source>
        <translation>ein Lump von %1 Bytes ist größer, als eine Map ihn je braucht</translation>
    </message>
    <message>
        <source>it could not be read to its end</source>
        <translation>sie konnte nicht bis zum Ende gelesen werden</translation>
    </message>
</context>
<context>
    <name>BspHeader</name>
    <message>
        <source>Quake map (%1)</source>
        <translation>Quake-Map (%1)</translation>
    </message>
    <message>
        <source>Quake 2 map (%1)</source>
        <translation>Quake-2-Map (%1)</translation>
    </message>
    <message>
        <source>Not a Quake or Quake 2 map: %1</source>
        <translation>Keine Quake- oder Quake-2-Map: %1</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>--window comes first, and only Qt&apos;s options after it: trelvik --window -platform xcb.</source>
        <translation>--window steht zuerst, und danach nur Optionen von Qt: trelvik --window -platform xcb.</translation>
    </message>
    <message>
        <source>Unknown option &quot;%1&quot; for %2.</source>
        <translation>Unbekannte Option „%1“ für %2.</translation>
    </message>
    <message>
        <source>Unknown option &quot;%1&quot;.</source>
        <translation>Unbekannte Option „%1“.</translation>
    </message>
    <message>
        <source>The option &quot;%1&quot; is ambiguous: it could be %2.</source>
        <translation>Die Option „%1“ ist mehrdeutig: sie könnte %2 sein.</translation>
    </message>
    <message>
        <source>%1 takes no value.</source>
        <translation>%1 erwartet keinen Wert.</translation>
    </message>
    <message>
        <source>%1 needs a value.</source>
        <translation>%1 braucht einen Wert.</translation>
    </message>
    <message>
        <source>The output folder is empty.</source>
        <translation>Der Ausgabeordner ist leer.</translation>
    </message>
    <message>
        <source>--find needs a folder.</source>
        <translation>--find braucht einen Ordner.</translation>
    </message>
    <message>
        <source>%1 is given twice.</source>
        <translation>%1 ist zweimal angegeben.</translation>
    </message>
    <message>
        <source>--jobs takes a whole number from 0 to %1 (0: one per processor), not &quot;%2&quot;.</source>
        <translation>--jobs erwartet eine ganze Zahl von 0 bis %1 (0: einer je Prozessor), nicht „%2“.</translation>
    </message>
    <message>
        <source>--stall-seconds takes a whole number of seconds from 1 to %1, not &quot;%2&quot;.</source>
        <translation>--stall-seconds erwartet eine ganze Zahl von Sekunden von 1 bis %1, nicht „%2“.</translation>
    </message>
    <message>
        <source>No mode given: %1.</source>
        <translation>Kein Modus angegeben: %1.</translation>
    </message>
    <message>
        <source>Unknown mode &quot;%1&quot;: %2.</source>
        <translation>Unbekannter Modus „%1“: %2.</translation>
    </message>
    <message>
        <source>An empty path was given.</source>
        <translation>Ein leerer Pfad wurde angegeben.</translation>
    </message>
    <message>
        <source>Nothing to pack: give maps or MOD folders, or --find DIR.</source>
        <translation>Nichts zu packen: geben Sie Maps oder MOD-Ordner an, oder --find DIR.</translation>
    </message>
    <message>
        <source>Options may come before, between or after the other words, and -- ends them. A short option&apos;s value follows it directly or as the next word (-oDIR, -o DIR), and short options bundle (-qo DIR); a long option&apos;s value follows = or comes as the next word (--output=DIR, --output DIR), and a long option may be shortened while it stays unambiguous (--out).</source>
        <translation>Optionen dürfen vor, zwischen oder nach den anderen Wörtern stehen, und -- beendet sie. Der Wert einer kurzen Option folgt ihr direkt oder als nächstes Wort (-oDIR, -o DIR), und kurze Optionen lassen sich bündeln (-qo DIR); der Wert einer langen Option folgt auf = oder kommt als nächstes Wort (--output=DIR, --output DIR), und eine lange Option darf gekürzt werden, solange sie eindeutig bleibt (--out).</translation>
    </message>
    <message>
        <source>Finds Quake and Quake 2 maps and MODs and packs each into a self-extracting archive. With no arguments, or with --window, Trelvik opens its window; with any other arguments it is a command line that needs no display.</source>
        <translation>Findet Maps und MODs für Quake und Quake 2 und packt jeden Fund in ein selbstentpackendes Archiv. Ohne Argumente oder mit --window öffnet Trelvik sein Fenster; mit allen anderen Argumenten ist es eine Befehlszeile, die keine Anzeige braucht.</translation>
    </message>
    <message>
        <source>MODE is one of:
</source>
        <translation>MODUS ist einer von:
</translation>
    </message>
    <message>
        <source>General options:
</source>
        <translation>Allgemeine Optionen:
</translation>
    </message>
    <message>
        <source>Progress and failures go to standard error. An existing file in the output folder is never replaced; maps and MOD folders are never changed.</source>
        <translation>Fortschritt und Fehlschläge gehen auf die Standardfehlerausgabe. Eine vorhandene Datei im Ausgabeordner wird nie ersetzt; Maps und MOD-Ordner werden nie verändert.</translation>
    </message>
    <message>
        <source>Exit status: 0 when all went well, 1 when an item failed, a folder could not be read or the output could not be written, 2 for a command line that cannot be followed (nothing is started then), 128+N when stopped by signal N.</source>
        <translation>Exit-Status: 0, wenn alles gut ging, 1, wenn ein Eintrag fehlschlug, ein Ordner nicht gelesen oder die Ausgabe nicht geschrieben werden konnte, 2 bei einer Befehlszeile, der nicht gefolgt werden kann (dann wird nichts begonnen), 128+N, wenn durch Signal N angehalten.</translation>
    </message>
    <message>
        <source>See man trelvik for the rest.
</source>
        <translation>Alles Weitere steht in man trelvik.
</translation>
    </message>
    <message>
        <source>Licence: %1 &lt;https://opensource.org/licenses/MIT&gt;.
</source>
        <translation>Lizenz: %1 &lt;https://opensource.org/licenses/MIT&gt;.
</translation>
    </message>
    <message>
        <source>This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
</source>
        <translation>Dies ist freie Software: Sie dürfen sie ändern und weitergeben.
Es gibt KEINE GARANTIE, soweit das Gesetz es zulässt.
</translation>
    </message>
    <message>
        <source>print this help and exit</source>
        <translation>diese Hilfe ausgeben und beenden</translation>
    </message>
    <message>
        <source>Prints a short help and exits, wherever it stands on the command line.</source>
        <translation>Gibt eine kurze Hilfe aus und beendet sich, wo immer es auf der Befehlszeile steht.</translation>
    </message>
    <message>
        <source>print the version, copyright and licence and exit</source>
        <translation>Version, Copyright und Lizenz ausgeben und beenden</translation>
    </message>
    <message>
        <source>Prints the version, the copyright and the licence, and exits. It is given alone.</source>
        <translation>Gibt die Version, das Copyright und die Lizenz aus und beendet sich. Es wird allein angegeben.</translation>
    </message>
    <message>
        <source>where the archives go (default: the current folder)</source>
        <translation>wohin die Archive kommen (Vorgabe: der aktuelle Ordner)</translation>
    </message>
    <message>
        <source>Writes the archives into DIR, which must exist and be writable; a relative DIR is taken from the current folder, and a leading ~ is the home folder. By default the archives go into the current folder. A file already in DIR is never replaced: the item whose archive has that name fails.</source>
        <translation>Schreibt die Archive nach DIR, das es geben und das beschreibbar sein muss; ein relatives DIR gilt ab dem aktuellen Ordner, und ein führendes ~ ist der persönliche Ordner. Ohne Angabe kommen die Archive in den aktuellen Ordner. Eine Datei, die schon in DIR liegt, wird nie ersetzt: der Eintrag, dessen Archiv so heißt, schlägt fehl.</translation>
    </message>
    <message>
        <source>pack everything a search below DIR finds, too (repeatable)</source>
        <translation>auch alles packen, was eine Suche unter DIR findet (wiederholbar)</translation>
    </message>
    <message>
        <source>Packs everything a search below DIR finds in the mode, as trelvik find would list it, besides each PATH given. It may be given more than once.</source>
        <translation>Packt neben jedem angegebenen PFAD alles, was eine Suche unter DIR in dem Modus findet, so wie trelvik find es auflisten würde. Es darf mehrmals angegeben werden.</translation>
    </message>
    <message>
        <source>how many archivers run at once, up to 64 (0: one per processor)</source>
        <translation>wie viele Archivierer gleichzeitig laufen, bis zu 64 (0: einer je Prozessor)</translation>
    </message>
    <message>
        <source>Runs up to N archivers at once, at most 64; 0 runs one per processor trelvik may run on. Overrides Jobs in the settings file.</source>
        <translation>Lässt bis zu N Archivierer gleichzeitig laufen, höchstens 64; 0 lässt einen je Prozessor laufen, auf dem trelvik laufen darf. Hat Vorrang vor Jobs in der Einstellungsdatei.</translation>
    </message>
    <message>
        <source>stop an archiver silent for N seconds, up to 86400 (default 60)</source>
        <translation>einen Archivierer anhalten, der N Sekunden still ist, bis zu 86400 (Vorgabe 60)</translation>
    </message>
    <message>
        <source>Stops an archiver that neither prints nor writes anything for N seconds (1 to 86400), failing its item. Overrides StallSeconds in the settings file; the default is 60.</source>
        <translation>Hält einen Archivierer an, der N Sekunden lang (1 bis 86400) weder etwas ausgibt noch schreibt, und lässt seinen Eintrag fehlschlagen. Hat Vorrang vor StallSeconds in der Einstellungsdatei; die Vorgabe ist 60.</translation>
    </message>
    <message>
        <source>say what would be written and what each archive would hold; write nothing</source>
        <translation>sagen, was geschrieben würde und was jedes Archiv enthielte; nichts schreiben</translation>
    </message>
    <message>
        <source>Writes nothing and starts no archiver: prints each archive it would write, and below it every file the archive would hold, with a map&apos;s notes in brackets (packed alone, left out, not loose); an archive whose name is taken is printed as one that would fail.</source>
        <translation>Schreibt nichts und startet keinen Archivierer: gibt jedes Archiv aus, das es schreiben würde, und darunter jede Datei, die das Archiv enthielte, mit den Hinweisen zu einer Map in Klammern (allein gepackt, ausgelassen, nicht lose); ein Archiv, dessen Name vergeben ist, wird als eines ausgegeben, das fehlschlagen würde.</translation>
    </message>
    <message>
        <source>no progress and no summary; failures are still told</source>
        <translation>kein Fortschritt und keine Zusammenfassung; Fehlschläge werden weiter gemeldet</translation>
    </message>
    <message>
        <source>Prints what a search below each DIR (default: the current folder) finds, one per line, in the window&apos;s order: the path of each map, the folder of each MOD.</source>
        <translation>Gibt aus, was eine Suche unter jedem DIR (Vorgabe: der aktuelle Ordner) findet, einen Eintrag je Zeile, in der Reihenfolge des Fensters: den Pfad jeder Map, den Ordner jedes MODs.</translation>
    </message>
    <message>
        <source>Packs each map file or MOD folder PATH, and what --find finds, into &lt;name&gt;.exe.</source>
        <translation>Packt jede Map-Datei oder jeden MOD-Ordner PFAD, und was --find findet, in &lt;Name&gt;.exe.</translation>
    </message>
    <message>
        <source>map files (%1), of either game</source>
        <translation>Map-Dateien (%1) beider Spiele</translation>
    </message>
    <message>
        <source>Quake MOD folders: each folder holding %1</source>
        <translation>MOD-Ordner für Quake: jeder Ordner, der %1 enthält</translation>
    </message>
    <message>
        <source>Quake 2 MOD folders: each folder holding one of %1</source>
        <translation>MOD-Ordner für Quake 2: jeder Ordner, der eine von %1 enthält</translation>
    </message>
    <message>
        <source>Could not write to standard output: %1.</source>
        <translation>In die Standardausgabe konnte nicht geschrieben werden: %1.</translation>
    </message>
    <message>
        <source>Stopped: %1.</source>
        <translation>Angehalten: %1.</translation>
    </message>
    <message>
        <source>Unknown option &quot;%1&quot;; Qt&apos;s own options come after --window (trelvik --window -platform xcb).</source>
        <translation>Unbekannte Option „%1“; die Optionen von Qt kommen nach --window (trelvik --window -platform xcb).</translation>
    </message>
    <message>
        <source>Unknown option &quot;%1&quot; for %2. It is an option of %3.</source>
        <translation>Unbekannte Option „%1“ für %2. Sie ist eine Option von %3.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not one of Qt&apos;s options: after --window only those, and maps or MOD folders, may follow.</source>
        <translation>„%1“ ist keine der Optionen von Qt: nach --window dürfen nur diese und Maps oder MOD-Ordner folgen.</translation>
    </message>
    <message>
        <source>%1 is given alone: trelvik %1.</source>
        <translation>%1 wird allein angegeben: trelvik %1.</translation>
    </message>
    <message>
        <source>Usage: trelvik
       trelvik --window [QT-OPTION]... [PATH]...
       trelvik find MODE [OPTION]... [DIR]...
       trelvik pack MODE [OPTION]... [PATH]...
       trelvik --help | --version
</source>
        <translation>Aufruf: trelvik
        trelvik --window [QT-OPTION]... [PFAD]...
        trelvik find MODUS [OPTION]... [DIR]...
        trelvik pack MODUS [OPTION]... [PFAD]...
        trelvik --help | --version
</translation>
    </message>
    <message>
        <source>open the window; Qt&apos;s own options (-platform xcb) and maps or MOD folders for the found list may follow</source>
        <translation>das Fenster öffnen; die Optionen von Qt (-platform xcb) und Maps oder MOD-Ordner für die Fundliste dürfen folgen</translation>
    </message>
    <message>
        <source>Opens the window, as starting trelvik without arguments does, and hands the words after it to Qt, which takes its own options from them (for example -platform xcb, -style Fusion, -reverse). The words left are maps or MOD folders: the mode becomes that of the first one, and those of that mode are put into the found list (the menu entry starts it so, for Open with). It comes first; any other option with it is an error. Without it, any argument makes trelvik a command line that needs no display.</source>
        <translation>Öffnet das Fenster, wie es ein Start von trelvik ohne Argumente tut, und gibt die Wörter danach an Qt weiter, das ihnen seine eigenen Optionen entnimmt (zum Beispiel -platform xcb, -style Fusion, -reverse). Die übrigen Wörter sind Maps oder MOD-Ordner: der Modus wird der des ersten, und die dieses Modus kommen in die Fundliste (so startet es der Menüeintrag, für „Öffnen mit“). Es steht zuerst; jede andere Option daneben ist ein Fehler. Ohne es macht jedes Argument trelvik zu einer Befehlszeile, die keine Anzeige braucht.</translation>
    </message>
    <message>
        <source>end each path printed with a NUL byte instead of a newline</source>
        <translation>jeden ausgegebenen Pfad mit einem NUL-Byte statt eines Zeilenumbruchs beenden</translation>
    </message>
    <message>
        <source>Ends each path printed on standard output (what find finds, the archives pack writes) with a NUL byte instead of a newline, for xargs -0; a name holding a newline is then read back whole.</source>
        <translation>Beendet jeden auf der Standardausgabe ausgegebenen Pfad (was find findet, die Archive, die pack schreibt) mit einem NUL-Byte statt eines Zeilenumbruchs, für xargs -0; ein Name mit einem Zeilenumbruch wird dann als Ganzes zurückgelesen.</translation>
    </message>
    <message>
        <source>search hidden folders and files too</source>
        <translation>auch versteckte Ordner und Dateien durchsuchen</translation>
    </message>
    <message>
        <source>Searches hidden folders and files too (those whose names begin with a dot, such as ~/.yq2), which a search leaves out otherwise. It applies to the folders find searches and to those of pack --find.</source>
        <translation>Durchsucht auch versteckte Ordner und Dateien (solche, deren Namen mit einem Punkt beginnen, wie ~/.yq2), die eine Suche sonst auslässt. Es gilt für die Ordner, die find durchsucht, und für die von pack --find.</translation>
    </message>
    <message>
        <source>Prints no progress and no closing summary; each failure, and each folder that could not be read, is still told on standard error. When packing is stopped, the items it stopped or kept from starting are not named one by one: one line counts them.</source>
        <translation>Gibt keinen Fortschritt und keine abschließende Zusammenfassung aus; jeder Fehlschlag und jeder Ordner, der nicht gelesen werden konnte, wird weiter auf der Standardfehlerausgabe gemeldet. Wird das Packen angehalten, werden die Einträge, die es anhielt oder nicht mehr beginnen ließ, nicht einzeln genannt: eine Zeile zählt sie.</translation>
    </message>
    <message>
        <source>Makes archives that run on Windows (windows, the default) or on Linux (linux), or packages that source ports load as they are (package: a map&apos;s .pk3, to be put into its game or MOD folder, a MOD&apos;s .zip, to be unzipped in the game folder), in any letter case, whatever the settings file says.</source>
        <translation>Erzeugt Archive, die unter Windows (windows, die Vorgabe) oder unter Linux (linux) laufen, oder Pakete, die Source-Ports so laden, wie sie sind (package: für eine Map eine .pk3, die in ihren Spiel- oder MOD-Ordner gehört, für einen MOD eine .zip, die im Spielordner entpackt wird), in beliebiger Groß- und Kleinschreibung, was auch immer die Einstellungsdatei sagt.</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 oder %2</translation>
    </message>
    <message>
        <source>use %1</source>
        <translation>verwenden Sie %1</translation>
    </message>
    <message>
        <source>Unknown target &quot;%1&quot;: %2.</source>
        <translation>Unbekanntes Ziel „%1“: %2.</translation>
    </message>
    <message>
        <source>No command given: %1.</source>
        <translation>Kein Befehl angegeben: %1.</translation>
    </message>
    <message>
        <source>Unknown command &quot;%1&quot;: %2.</source>
        <translation>Unbekannter Befehl „%1“: %2.</translation>
    </message>
    <message>
        <source>Usage: trelvik %1 MODE [OPTION]... [PATH]... (trelvik --help says more)</source>
        <translation>Aufruf: trelvik %1 MODUS [OPTION]... [PFAD]... (trelvik --help sagt mehr)</translation>
    </message>
    <message>
        <source>%1: the kind of archive (default: as the settings file says, else %2)</source>
        <translation>%1: die Art des Archivs (Vorgabe: wie die Einstellungsdatei sagt, sonst %2)</translation>
    </message>
</context>
<context>
    <name>Conversion</name>
    <message>
        <source>Stopped: %1 packed, %2 stopped, %3 not started. What was not packed stays in the selected list.</source>
        <translation>Angehalten: %1 gepackt, %2 angehalten, %3 nicht begonnen. Was nicht gepackt wurde, bleibt in der Auswahlliste.</translation>
    </message>
    <message>
        <source>Stopped: %1 packed, %2 stopped, %3 not started, %4 failed. What was not packed stays in the selected list.</source>
        <translation>Angehalten: %1 gepackt, %2 angehalten, %3 nicht begonnen, %4 fehlgeschlagen. Was nicht gepackt wurde, bleibt in der Auswahlliste.</translation>
    </message>
    <message>
        <source>Stopped while being packed:</source>
        <translation>Beim Packen angehalten:</translation>
    </message>
    <message>
        <source>Not started:</source>
        <translation>Nicht begonnen:</translation>
    </message>
    <message numerus="yes">
        <source>%n item(s) was/were not packed. It/They stay(s) in the selected list.</source>
        <translation>
            <numerusform>%n Eintrag wurde nicht gepackt. Er bleibt in der Auswahlliste.</numerusform>
            <numerusform>%n Einträge wurden nicht gepackt. Sie bleiben in der Auswahlliste.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Delivery</name>
    <message>
        <source>The archive was not delivered (%1).</source>
        <translation>Das Archiv wurde nicht abgelegt (%1).</translation>
    </message>
    <message>
        <source>Stopped before the archive was delivered.</source>
        <translation>Angehalten, bevor das Archiv abgelegt wurde.</translation>
    </message>
</context>
<context>
    <name>EntityText</name>
    <message>
        <source>a quoted string is not closed</source>
        <translation>eine Zeichenkette in Anführungszeichen ist nicht geschlossen</translation>
    </message>
    <message>
        <source>text stands outside the braces of an entity</source>
        <translation>Text steht außerhalb der geschweiften Klammern einer Entität</translation>
    </message>
    <message>
        <source>an entity is not closed</source>
        <translation>eine Entität ist nicht geschlossen</translation>
    </message>
    <message>
        <source>an entity opens inside another</source>
        <translation>eine Entität beginnt innerhalb einer anderen</translation>
    </message>
    <message>
        <source>a key has no value</source>
        <translation>ein Schlüssel hat keinen Wert</translation>
    </message>
    <message>
        <source>it holds more entities than any game reads</source>
        <translation>er enthält mehr Entitäten, als irgendein Spiel liest</translation>
    </message>
    <message>
        <source>an entity holds more keys than any game reads</source>
        <translation>eine Entität enthält mehr Schlüssel, als irgendein Spiel liest</translation>
    </message>
</context>
<context>
    <name>EntryText</name>
    <message>
        <source>unpacks as the contents of %1: run it inside %1 (a Windows archive run in a game folder makes %1 there)</source>
        <translation>entpackt sich als Inhalt von %1: in %1 ausführen (ein Windows-Archiv, in einem Spielordner ausgeführt, legt %1 dort an)</translation>
    </message>
    <message>
        <source>unpacks as the folder %1: run it in the game folder</source>
        <translation>entpackt sich als Ordner %1: im Spielordner ausführen</translation>
    </message>
</context>
<context>
    <name>FileOps</name>
    <message>
        <source>The folder &quot;%1&quot; cannot be created: %2</source>
        <translation>Der Ordner „%1“ kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be created: something else has that name.</source>
        <translation>Der Ordner „%1“ kann nicht angelegt werden: etwas anderes trägt diesen Namen.</translation>
    </message>
    <message>
        <source>A folder cannot be created in &quot;%1&quot;: %2</source>
        <translation>In „%1“ kann kein Ordner angelegt werden: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a file that can be read.</source>
        <translation>„%1“ ist keine Datei, die gelesen werden kann.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be copied to &quot;%2&quot;: %3</source>
        <translation>„%1“ kann nicht nach „%2“ kopiert werden: %3</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists and is not replaced.</source>
        <translation>„%1“ gibt es schon; es wird nicht ersetzt.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be moved to &quot;%2&quot;: %3</source>
        <translation>„%1“ kann nicht nach „%2“ verschoben werden: %3</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist.</source>
        <translation>Den Ordner „%1“ gibt es nicht.</translation>
    </message>
    <message>
        <source>Stopped while the archive was being copied.</source>
        <translation>Angehalten, während das Archiv kopiert wurde.</translation>
    </message>
</context>
<context>
    <name>FoundItems</name>
    <message>
        <source>The folder &quot;%1&quot; could not be read: %2.</source>
        <translation>Der Ordner „%1“ konnte nicht gelesen werden: %2.</translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) could not be read; what it/they hold(s) is not listed.</source>
        <translation>
            <numerusform>%n Ordner konnte nicht gelesen werden; was er enthält, ist nicht aufgeführt.</numerusform>
            <numerusform>%n Ordner konnten nicht gelesen werden; was sie enthalten, ist nicht aufgeführt.</numerusform>
        </translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be found: the current folder cannot be read.</source>
        <translation>„%1“ ist nicht zu finden: der aktuelle Ordner kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a folder.</source>
        <translation>„%1“ ist kein Ordner.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist.</source>
        <translation>Den Ordner „%1“ gibt es nicht.</translation>
    </message>
</context>
<context>
    <name>GraphicalSession</name>
    <message>
        <source>Trelvik needs a graphical session (an X11 or Wayland desktop) and found none to open its window on.</source>
        <translation>Trelvik braucht eine grafische Sitzung (einen X11- oder Wayland-Desktop) und hat keine gefunden, auf der es sein Fenster öffnen kann.</translation>
    </message>
    <message>
        <source>Trelvik needs a graphical session it can use: this Wayland session has no XWayland, and Qt&apos;s Wayland plugin (Debian package qt6-wayland) is not installed.</source>
        <translation>Trelvik braucht eine grafische Sitzung, die es nutzen kann: diese Wayland-Sitzung hat kein XWayland, und das Wayland-Plugin von Qt (Debian-Paket qt6-wayland) ist nicht installiert.</translation>
    </message>
</context>
<context>
    <name>IniFile</name>
    <message>
        <source>The settings file &quot;%1&quot; is not used: %2.</source>
        <translation>Die Einstellungsdatei „%1“ wird nicht verwendet: %2.</translation>
    </message>
    <message>
        <source>it cannot be opened (%1)</source>
        <translation>sie kann nicht geöffnet werden (%1)</translation>
    </message>
    <message>
        <source>it cannot be read (%1)</source>
        <translation>sie kann nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>it is larger than %1 MB</source>
        <translation>sie ist größer als %1 MB</translation>
    </message>
    <message>
        <source>it holds a NUL byte (at byte %1)</source>
        <translation>sie enthält ein NUL-Byte (bei Byte %1)</translation>
    </message>
    <message>
        <source>it is a link that leads nowhere</source>
        <translation>sie ist ein Verweis, der ins Leere führt</translation>
    </message>
    <message>
        <source>it is a folder, not a file</source>
        <translation>sie ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>it is a named pipe, socket or device, not a file</source>
        <translation>sie ist eine benannte Pipe, ein Socket oder ein Gerät, keine Datei</translation>
    </message>
</context>
<context>
    <name>LockedFolder</name>
    <message>
        <source>The folder &quot;%1&quot; cannot be locked: %2</source>
        <translation>Der Ordner „%1“ kann nicht gesperrt werden: %2</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; keeps disappearing.</source>
        <translation>Der Ordner „%1“ verschwindet immer wieder.</translation>
    </message>
</context>
<context>
    <name>LooseFiles</name>
    <message>
        <source>is a link loop</source>
        <translation>ist eine Link-Schleife</translation>
    </message>
    <message>
        <source>is a dangling link</source>
        <translation>ist ein verwaister Link</translation>
    </message>
    <message>
        <source>leads outside the game folder</source>
        <translation>führt aus dem Spielordner hinaus</translation>
    </message>
    <message>
        <source>leads to a named pipe, socket or device</source>
        <translation>führt zu einer benannten Pipe, einem Socket oder einem Gerät</translation>
    </message>
    <message>
        <source>the link &quot;%1&quot; %2</source>
        <translation>der Link „%1“ %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a named pipe, socket or device</source>
        <translation>„%1“ ist eine benannte Pipe, ein Socket oder ein Gerät</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a folder</source>
        <translation>„%1“ ist ein Ordner</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read: %2</source>
        <translation>„%1“ kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not there</source>
        <translation>„%1“ ist nicht da</translation>
    </message>
</context>
<context>
    <name>MapContents</name>
    <message>
        <source>the name %1</source>
        <translation>der Name %1</translation>
    </message>
    <message>
        <source>packed alone: %1</source>
        <translation>allein gepackt: %1</translation>
    </message>
    <message>
        <source>left out: %1</source>
        <translation>ausgelassen: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n named file(s) is/are not loose: taken to be in the game&apos;s .pak files</source>
        <translation>
            <numerusform>%n genannte Datei liegt nicht lose vor: sie wird in den .pak-Dateien des Spiels vermutet</numerusform>
            <numerusform>%n genannte Dateien liegen nicht lose vor: sie werden in den .pak-Dateien des Spiels vermutet</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n named file(s) is/are not looked for: the map lies in no &quot;maps&quot; folder of a game</source>
        <translation>
            <numerusform>%n genannte Datei wird nicht gesucht: die Map liegt in keinem „maps“-Ordner eines Spiels</numerusform>
            <numerusform>%n genannte Dateien werden nicht gesucht: die Map liegt in keinem „maps“-Ordner eines Spiels</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MapLinkRule</name>
    <message>
        <source>The map &quot;%1&quot; is a link to &quot;%2&quot;, which %3; nothing was packed.</source>
        <translation>Die Map „%1“ ist ein Link auf „%2“, der %3; nichts wurde gepackt.</translation>
    </message>
    <message>
        <source>is a link loop</source>
        <translation>eine Link-Schleife ist</translation>
    </message>
    <message>
        <source>leads nowhere</source>
        <translation>ins Leere führt</translation>
    </message>
    <message>
        <source>The map &quot;%1&quot; is a link to &quot;%2&quot;, outside the searched folder &quot;%3&quot;; it is packed only when given by its own path.</source>
        <translation>Die Map „%1“ ist ein Link auf „%2“, außerhalb des durchsuchten Ordners „%3“; sie wird nur gepackt, wenn sie mit ihrem eigenen Pfad angegeben wird.</translation>
    </message>
</context>
<context>
    <name>MapReferences</name>
    <message>
        <source>&quot;%1&quot; %2</source>
        <translation>„%1“ %2</translation>
    </message>
    <message>
        <source>its entity lump cannot be read: %1</source>
        <translation>ihr Entitäten-Lump kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>its entity lump holds more than %L1 entities, more than any game reads</source>
        <translation>ihr Entitäten-Lump enthält mehr als %L1 Entitäten, mehr als irgendein Spiel liest</translation>
    </message>
    <message>
        <source>an entity of its entity lump holds more than %L1 keys, more than any game reads</source>
        <translation>eine Entität ihres Entitäten-Lumps enthält mehr als %L1 Schlüssel, mehr als irgendein Spiel liest</translation>
    </message>
    <message>
        <source>it names more than %L1 files, more than any game loads</source>
        <translation>sie nennt mehr als %L1 Dateien, mehr als irgendein Spiel lädt</translation>
    </message>
</context>
<context>
    <name>MapToolTip</name>
    <message>
        <source>unpacks as %1</source>
        <translation>entpackt sich als %1</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weitere</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>unpacks as %1 with %n file(s): %2</source>
        <translation>
            <numerusform>entpackt sich als %1 mit %n Datei: %2</numerusform>
            <numerusform>entpackt sich als %1 mit %n Dateien: %2</numerusform>
        </translation>
    </message>
    <message>
        <source>in %1</source>
        <translation>in %1</translation>
    </message>
</context>
<context>
    <name>MessageDialog</name>
    <message>
        <source>Details</source>
        <translation>Einzelheiten</translation>
    </message>
</context>
<context>
    <name>ModTreeCheck</name>
    <message>
        <source>The link &quot;%1&quot; (to &quot;%2&quot;) %3; nothing was packed.</source>
        <translation>Der Link „%1“ (auf „%2“) %3; nichts wurde gepackt.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is %2, and a Windows archive cannot hold a file of 2 GiB or more. </source>
        <translation>„%1“ ist %2 groß, und ein Windows-Archiv kann keine Datei von 2 GiB oder mehr aufnehmen. </translation>
    </message>
    <message>
        <source>The files come to %1, more than a Windows archive can hold (2 GiB); the largest is &quot;%2&quot;, %3. </source>
        <translation>Die Dateien ergeben %1, mehr als ein Windows-Archiv aufnehmen kann (2 GiB); die größte ist „%2“ mit %3. </translation>
    </message>
    <message>
        <source>The MOD folder &quot;%1&quot; cannot be read: %2.</source>
        <translation>Der MOD-Ordner „%1“ kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>is a link loop</source>
        <translation>ist eine Link-Schleife</translation>
    </message>
    <message>
        <source>is a dangling link</source>
        <translation>ist ein verwaister Link</translation>
    </message>
    <message>
        <source>leads outside the MOD folder</source>
        <translation>führt aus dem MOD-Ordner hinaus</translation>
    </message>
    <message>
        <source>leads to a named pipe, socket or device</source>
        <translation>führt zu einer benannten Pipe, einem Socket oder einem Gerät</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a named pipe, socket or device, which cannot be packed; nothing was packed.</source>
        <translation>„%1“ ist eine benannte Pipe, ein Socket oder ein Gerät und kann nicht gepackt werden; nichts wurde gepackt.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; in the MOD cannot be read: %2; nothing was packed.</source>
        <translation>Der Ordner „%1“ im MOD kann nicht gelesen werden: %2; nichts wurde gepackt.</translation>
    </message>
    <message>
        <source>the name is not UTF-8 text</source>
        <translation>der Name ist kein UTF-8-Text</translation>
    </message>
    <message>
        <source>the name holds a control character</source>
        <translation>der Name enthält ein Steuerzeichen</translation>
    </message>
    <message>
        <source>the name holds &quot;%1&quot;, which Windows does not allow</source>
        <translation>der Name enthält „%1“, was Windows nicht erlaubt</translation>
    </message>
    <message>
        <source>the name ends in a dot or space, which Windows drops</source>
        <translation>der Name endet auf einen Punkt oder ein Leerzeichen, was Windows weglässt</translation>
    </message>
    <message>
        <source>Windows reserves the name %1 for a device</source>
        <translation>Windows behält den Namen %1 einem Gerät vor</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be carried in a Windows archive: %2. </source>
        <translation>„%1“ kann nicht in einem Windows-Archiv mitgenommen werden: %2. </translation>
    </message>
    <message>
        <source>&quot;%1&quot; and &quot;%2&quot; differ only in letter case: Windows would unpack them as one, so they cannot be carried in a Windows archive. </source>
        <translation>„%1“ und „%2“ unterscheiden sich nur in Groß- und Kleinschreibung: Windows würde sie als eines entpacken, daher können sie nicht in einem Windows-Archiv mitgenommen werden. </translation>
    </message>
    <message>
        <source>Nothing was packed; as a Linux archive it can be (Target=Linux in the settings, &quot;--target linux&quot;, or choose &quot;Linux archives&quot; in the emblem&apos;s menu).</source>
        <translation>Nichts wurde gepackt; als Linux-Archiv geht es (Target=Linux in den Einstellungen, „--target linux“ oder „Linux-Archive“ im Menü des Emblems wählen).</translation>
    </message>
</context>
<context>
    <name>Modes</name>
    <message>
        <source>Please specify a directory where I will start my search for Maps</source>
        <translation>Bitte geben Sie einen Ordner an, in dem ich mit der Suche nach Maps beginne</translation>
    </message>
    <message>
        <source>Please specify a directory where I will start my search for Quake 1 MODS</source>
        <translation>Bitte geben Sie einen Ordner an, in dem ich mit der Suche nach Quake-1-MODs beginne</translation>
    </message>
    <message>
        <source>Please specify the directory of a(nother) Quake 1 MODS</source>
        <translation>Bitte geben Sie den Ordner eines (weiteren) Quake-1-MODs an</translation>
    </message>
    <message>
        <source>Please specify a directory where I will start my search for Quake 2 MODS</source>
        <translation>Bitte geben Sie einen Ordner an, in dem ich mit der Suche nach Quake-2-MODs beginne</translation>
    </message>
    <message>
        <source>Please specify the directory of a(nother) Quake 2 MODS</source>
        <translation>Bitte geben Sie den Ordner eines (weiteren) Quake-2-MODs an</translation>
    </message>
    <message>
        <source>(select mode)</source>
        <translation>(Modus wählen)</translation>
    </message>
    <message>
        <source>(enter output directory)</source>
        <translation>(Ausgabeordner eingeben)</translation>
    </message>
</context>
<context>
    <name>NameTaken</name>
    <message>
        <source>The archive was not delivered (&quot;%1&quot; already exists and is not replaced).</source>
        <translation>Das Archiv wurde nicht abgelegt („%1“ gibt es schon; es wird nicht ersetzt).</translation>
    </message>
</context>
<context>
    <name>OutputFolder</name>
    <message>
        <source>The output folder &quot;%1&quot; is not a folder.</source>
        <translation>Der Ausgabeordner „%1“ ist kein Ordner.</translation>
    </message>
    <message>
        <source>The output folder &quot;%1&quot; does not exist.</source>
        <translation>Den Ausgabeordner „%1“ gibt es nicht.</translation>
    </message>
    <message>
        <source>Trelvik cannot write into the output folder &quot;%1&quot;: %2.</source>
        <translation>Trelvik kann nicht in den Ausgabeordner „%1“ schreiben: %2.</translation>
    </message>
    <message>
        <source>The output folder &quot;%1&quot; is not a full path: type one that starts with %2 (or &quot;~/&quot; for your home folder).</source>
        <translation>Der Ausgabeordner „%1“ ist kein vollständiger Pfad: geben Sie einen ein, der mit %2 beginnt (oder mit „~/“ für Ihren persönlichen Ordner).</translation>
    </message>
    <message>
        <source>a drive letter (&quot;C:\&quot;)</source>
        <translation>einem Laufwerksbuchstaben („C:\“)</translation>
    </message>
    <message>
        <source>&quot;/&quot;</source>
        <translation>„/“</translation>
    </message>
</context>
<context>
    <name>PackCommand</name>
    <message>
        <source>&quot;%1&quot; cannot be found: the current folder cannot be read.</source>
        <translation>„%1“ ist nicht zu finden: der aktuelle Ordner kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; does not exist.</source>
        <translation>„%1“ gibt es nicht.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a folder, not a map file (--find searches a folder).</source>
        <translation>„%1“ ist ein Ordner, keine Map-Datei (--find durchsucht einen Ordner).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a map file.</source>
        <translation>„%1“ ist keine Map-Datei.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a MOD folder: it is not a folder.</source>
        <translation>„%1“ ist kein MOD-Ordner: es ist kein Ordner.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a MOD folder: it has no name.</source>
        <translation>„%1“ ist kein MOD-Ordner: er hat keinen Namen.</translation>
    </message>
    <message>
        <source>The current folder cannot be read.</source>
        <translation>Der aktuelle Ordner kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>would fail: %1 from %2 (a file of that name is there first)
</source>
        <translation>würde fehlschlagen: %1 aus %2 (eine Datei dieses Namens ist schon da)
</translation>
    </message>
    <message>
        <source>would fail: %1 from %2 (%3)
</source>
        <translation>würde fehlschlagen: %1 aus %2 (%3)
</translation>
    </message>
    <message>
        <source>would write: %1 from %2
</source>
        <translation>würde schreiben: %1 aus %2
</translation>
    </message>
    <message numerus="yes">
        <source>Dry run: %n archive(s) would be written, %1 would fail.
</source>
        <translation>
            <numerusform>Probelauf: %n Archiv würde geschrieben, %1 würde(n) fehlschlagen.
</numerusform>
            <numerusform>Probelauf: %n Archive würden geschrieben, %1 würde(n) fehlschlagen.
</numerusform>
        </translation>
    </message>
    <message>
        <source>Packing was stopped. </source>
        <translation>Das Packen wurde angehalten. </translation>
    </message>
</context>
<context>
    <name>PackMap</name>
    <message>
        <source>The map &quot;%1&quot; has no name before its first &quot;.&quot; to name its archive.</source>
        <translation>Die Map „%1“ hat vor ihrem ersten „.“ keinen Namen, nach dem ihr Archiv heißen könnte.</translation>
    </message>
    <message>
        <source>The map &quot;%1&quot; is not there.</source>
        <translation>Die Map „%1“ ist nicht da.</translation>
    </message>
    <message>
        <source>writing &quot;%1&quot; and moving the map into it</source>
        <translation>„%1“ zu schreiben und die Map hineinzuverschieben</translation>
    </message>
    <message>
        <source>Stopped while the map was being read.</source>
        <translation>Angehalten, während die Map gelesen wurde.</translation>
    </message>
</context>
<context>
    <name>PackMods</name>
    <message>
        <source>&quot;%1&quot; is not a MOD folder name.</source>
        <translation>„%1“ ist kein Name eines MOD-Ordners.</translation>
    </message>
    <message>
        <source>The MOD folder &quot;%1&quot; is not there.</source>
        <translation>Der MOD-Ordner „%1“ ist nicht da.</translation>
    </message>
    <message>
        <source>writing &quot;%1&quot;</source>
        <translation>„%1“ zu schreiben</translation>
    </message>
</context>
<context>
    <name>PackageWriter</name>
    <message>
        <source>The package &quot;%1&quot; cannot be written: %2.</source>
        <translation>Das Paket „%1“ kann nicht geschrieben werden: %2.</translation>
    </message>
    <message>
        <source>no cause given</source>
        <translation>ohne Angabe eines Grundes</translation>
    </message>
    <message>
        <source>the copy &quot;%1&quot; cannot be read</source>
        <translation>die Kopie „%1“ kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>this build of Trelvik cannot write packages</source>
        <translation>diese Ausgabe von Trelvik kann keine Pakete schreiben</translation>
    </message>
</context>
<context>
    <name>Process</name>
    <message>
        <source>A program is already running.</source>
        <translation>Es läuft schon ein Programm.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist.</source>
        <translation>Den Ordner „%1“ gibt es nicht.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a program that can be started.</source>
        <translation>„%1“ ist kein Programm, das gestartet werden kann.</translation>
    </message>
    <message>
        <source>Cannot start &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht gestartet werden: %2</translation>
    </message>
</context>
<context>
    <name>ProgressReport</name>
    <message numerus="yes">
        <source>%n archive(s) written, %1 failed.</source>
        <translation>
            <numerusform>%n Archiv geschrieben, %1 fehlgeschlagen.</numerusform>
            <numerusform>%n Archive geschrieben, %1 fehlgeschlagen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Item %1 of %2: %3%
</source>
        <translation>Eintrag %1 von %2: %3 %
</translation>
    </message>
</context>
<context>
    <name>StagedTree</name>
    <message>
        <source>The copy &quot;%1&quot; for the archiver cannot be made: %2.</source>
        <translation>Die Kopie „%1“ für den Archivierer kann nicht angelegt werden: %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; went away while the MOD was packed; nothing was packed.</source>
        <translation>„%1“ ist verschwunden, während der MOD gepackt wurde; nichts wurde gepackt.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be read: %2; nothing was packed.</source>
        <translation>„%1“ kann nicht gelesen werden: %2; nichts wurde gepackt.</translation>
    </message>
    <message>
        <source>Stopped while the files were copied for the archiver.</source>
        <translation>Angehalten, während die Dateien für den Archivierer kopiert wurden.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; changed while the map was packed (%2).</source>
        <translation>„%1“ hat sich geändert, während die Map gepackt wurde (%2).</translation>
    </message>
    <message>
        <source>The MOD folder &quot;%1&quot; was made a link; nothing was packed.</source>
        <translation>Der MOD-Ordner „%1“ wurde durch einen Link ersetzt; nichts wurde gepackt.</translation>
    </message>
    <message>
        <source>The files cannot be copied for the archiver: no space left on &quot;%1&quot;.</source>
        <translation>Die Dateien können nicht für den Archivierer kopiert werden: kein Platz mehr auf „%1“.</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>This build is incomplete: its artwork (%1) is missing. Build it again.</source>
        <translation>Dieser Build ist unvollständig: Die Grafiken (%1) fehlen. Bitte neu bauen.</translation>
    </message>
</context>
<context>
    <name>TBrowseDirectoryDlg</name>
    <message>
        <source>Browse for Folder</source>
        <translation>Ordner suchen</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>found:</source>
        <translation>gefunden:</translation>
    </message>
    <message>
        <source>selected:</source>
        <translation>ausgewählt:</translation>
    </message>
    <message>
        <source>mInimIzE</source>
        <translation>mInImIeReN</translation>
    </message>
    <message>
        <source>Minimise</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>cLoSe</source>
        <translation>sChLiEßEn</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Companions and assets with maps</source>
        <translation>Maps mit Begleitdateien und benötigten Dateien</translation>
    </message>
    <message>
        <source>Closes Trelvik</source>
        <translation>Schließt Trelvik</translation>
    </message>
    <message>
        <source>Minimises the window</source>
        <translation>Minimiert das Fenster</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Opens the window menu; a double click closes Trelvik</source>
        <translation>Öffnet das Fenstermenü; ein Doppelklick schließt Trelvik</translation>
    </message>
    <message>
        <source>Menu: right click; double click closes</source>
        <translation>Menü: Rechtsklick; Doppelklick schließt</translation>
    </message>
    <message>
        <source>Found</source>
        <translation>Gefunden</translation>
    </message>
    <message>
        <source>What the search found. Enter moves the marked entries to the selected list</source>
        <translation>Was die Suche gefunden hat. Eingabe verschiebt die markierten Einträge in die Auswahlliste</translation>
    </message>
    <message>
        <source>Selected</source>
        <translation>Ausgewählt</translation>
    </message>
    <message>
        <source>What will be converted. Delete moves the marked entries back to the found list</source>
        <translation>Was umgewandelt wird. Entf verschiebt die markierten Einträge zurück in die Fundliste</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
    <message>
        <source>What to look for: maps, Quake 1 MODs or Quake 2 MODs</source>
        <translation>Wonach gesucht wird: Maps, Quake-1-MODs oder Quake-2-MODs</translation>
    </message>
    <message>
        <source>Output folder</source>
        <translation>Ausgabeordner</translation>
    </message>
    <message>
        <source>Where the archives go</source>
        <translation>Wohin die Archive kommen</translation>
    </message>
    <message>
        <source>Move to selected</source>
        <translation>In die Auswahl verschieben</translation>
    </message>
    <message>
        <source>Moves the marked found entries to the selected list</source>
        <translation>Verschiebt die markierten gefundenen Einträge in die Auswahlliste</translation>
    </message>
    <message>
        <source>Move back to found</source>
        <translation>Zurück zu den Funden verschieben</translation>
    </message>
    <message>
        <source>Moves the marked selected entries back to the found list</source>
        <translation>Verschiebt die markierten ausgewählten Einträge zurück in die Fundliste</translation>
    </message>
    <message>
        <source>Add MOD folder</source>
        <translation>MOD-Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Adds one MOD folder to the found list by hand</source>
        <translation>Fügt der Fundliste einen MOD-Ordner von Hand hinzu</translation>
    </message>
    <message>
        <source>Add a MOD folder</source>
        <translation>Einen MOD-Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Suchen</translation>
    </message>
    <message>
        <source>Search 4 Files</source>
        <translation>Nach Dateien suchen</translation>
    </message>
    <message>
        <source>Stop converting</source>
        <translation>Umwandeln anhalten</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Stops the conversion; what is not packed stays in the selected list</source>
        <translation>Hält das Umwandeln an; was nicht gepackt ist, bleibt in der Auswahlliste</translation>
    </message>
    <message>
        <source>Convert selected Files</source>
        <translation>Ausgewählte Dateien umwandeln</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Umwandeln</translation>
    </message>
    <message>
        <source>Stop searching</source>
        <translation>Suche anhalten</translation>
    </message>
    <message>
        <source>Stops the search; what was found stays in the found list</source>
        <translation>Hält die Suche an; was gefunden wurde, bleibt in der Fundliste</translation>
    </message>
    <message>
        <source>Please choose a drive or directory!</source>
        <translation>Bitte wählen Sie ein Laufwerk oder einen Ordner!</translation>
    </message>
    <message>
        <source>The search stopped early (%1). The list shows what was found until then.</source>
        <translation>Die Suche endete vorzeitig (%1). Die Liste zeigt, was bis dahin gefunden wurde.</translation>
    </message>
    <message numerus="yes">
        <source>%n folder(s) could not be read. What it/they hold(s) is not in the found list.</source>
        <translation>
            <numerusform>%n Ordner konnte nicht gelesen werden. Was er enthält, steht nicht in der Fundliste.</numerusform>
            <numerusform>%n Ordner konnten nicht gelesen werden. Was sie enthalten, steht nicht in der Fundliste.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>(and %n more)</source>
        <translation>
            <numerusform>(und %n weiterer)</numerusform>
            <numerusform>(und %n weitere)</numerusform>
        </translation>
    </message>
    <message>
        <source>Only map files (%1) can be added in this mode; these were left out:</source>
        <translation>In diesem Modus lassen sich nur Map-Dateien (%1) hinzufügen; diese wurden ausgelassen:</translation>
    </message>
    <message>
        <source>Only MOD folders can be added in this mode; these were left out:</source>
        <translation>In diesem Modus lassen sich nur MOD-Ordner hinzufügen; diese wurden ausgelassen:</translation>
    </message>
    <message>
        <source>Enter the output folder the archives go to.</source>
        <translation>Geben Sie den Ausgabeordner ein, in den die Archive kommen.</translation>
    </message>
    <message>
        <source>Nothing to convert: move entries to the selected list first.</source>
        <translation>Nichts umzuwandeln: verschieben Sie zuerst Einträge in die Auswahlliste.</translation>
    </message>
    <message>
        <source>A conversion is running. Stop it and quit?</source>
        <translation>Eine Umwandlung läuft. Anhalten und beenden?</translation>
    </message>
    <message>
        <source>Stop and quit</source>
        <translation>Anhalten und beenden</translation>
    </message>
    <message>
        <source>Go on converting</source>
        <translation>Weiter umwandeln</translation>
    </message>
    <message numerus="yes">
        <source>%n map(s) found</source>
        <translation>
            <numerusform>%n Map gefunden</numerusform>
            <numerusform>%n Maps gefunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n MOD(s) found</source>
        <translation>
            <numerusform>%n MOD gefunden</numerusform>
            <numerusform>%n MODs gefunden</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 is already listed.</source>
        <translation>%1 ist schon in der Liste.</translation>
    </message>
    <message>
        <source>%1 holds no %2. Add it anyway?</source>
        <translation>%1 enthält keine %2. Trotzdem hinzufügen?</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Do not add</source>
        <translation>Nicht hinzufügen</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>checking</source>
        <translation>wird geprüft</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Elapsed: %1</source>
        <translation>Vergangen: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n archive(s) packed into %1.</source>
        <translation>
            <numerusform>%n Archiv in %1 gepackt.</numerusform>
            <numerusform>%n Archive in %1 gepackt.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Open folder</source>
        <translation>Ordner ö&amp;ffnen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>The folder %1 could not be opened.</source>
        <translation>Der Ordner %1 konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>These are neither maps nor MOD folders, so they were not added:</source>
        <translation>Diese sind weder Maps noch MOD-Ordner und wurden daher nicht hinzugefügt:</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Prompt</source>
        <translation>Hinweis</translation>
    </message>
    <message numerus="yes">
        <source>Searching: %Ln folder(s), %1 found</source>
        <translation>
            <numerusform>Suche: %Ln Ordner, %1 gefunden</numerusform>
            <numerusform>Suche: %Ln Ordner, %1 gefunden</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TexInfo</name>
    <message>
        <source>its texture-info lump is not a whole number of records</source>
        <translation>ihr Texturinfo-Lump besteht nicht aus ganzen Datensätzen</translation>
    </message>
</context>
<context>
    <name>WorkerThread</name>
    <message>
        <source>unknown error</source>
        <translation>unbekannter Fehler</translation>
    </message>
</context>
</TS>
