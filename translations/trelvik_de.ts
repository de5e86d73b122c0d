<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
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
        <translation>Der Archivierer „%1“ ist mit dem Exit-Code %2 gescheitert</translation>
    </message>
    <message>
        <source>The archiver &quot;%1&quot; ended without %2.</source>
        <translation>Der Archivierer „%1“ endete, ohne %2.</translation>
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
        <translation>zu kurz für einen Kartenkopf</translation>
    </message>
    <message>
        <source>IBSP version %1</source>
        <translation>IBSP-Version %1</translation>
    </message>
    <message>
        <source>no known map header</source>
        <translation>kein bekannter Kartenkopf</translation>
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
        <translation>ein Lump von %1 Bytes ist größer, als eine Karte ihn je braucht</translation>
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
        <translation>Quake-Karte (%1)</translation>
    </message>
    <message>
        <source>Quake 2 map (%1)</source>
        <translation>Quake-2-Karte (%1)</translation>
    </message>
    <message>
        <source>Not a Quake or Quake 2 map: %1</source>
        <translation>Keine Quake- oder Quake-2-Karte: %1</translation>
    </message>
</context>
<context>
    <name>Delivery</name>
    <message>
        <source>The archive was not delivered (%1).</source>
        <translation>Das Archiv wurde nicht abgeliefert (%1).</translation>
    </message>
    <message>
        <source>Stopped before the archive was delivered.</source>
        <translation>Angehalten, bevor das Archiv abgeliefert wurde.</translation>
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
            <numerusform>%n genannte Datei wird nicht gesucht: die Karte liegt in keinem „maps“-Ordner eines Spiels</numerusform>
            <numerusform>%n genannte Dateien werden nicht gesucht: die Karte liegt in keinem „maps“-Ordner eines Spiels</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MapLinkRule</name>
    <message>
        <source>The map &quot;%1&quot; is a link to &quot;%2&quot;, which %3; nothing was packed.</source>
        <translation>Die Karte „%1“ ist ein Link auf „%2“, der %3; nichts wurde gepackt.</translation>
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
        <translation>Die Karte „%1“ ist ein Link auf „%2“, außerhalb des durchsuchten Ordners „%3“; sie wird nur gepackt, wenn sie mit ihrem eigenen Pfad angegeben wird.</translation>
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
        <source>Nothing was packed; as a Linux archive it can be (Target=Linux in the settings, &quot;--target linux&quot;, or uncheck &quot;Windows archives&quot; in the emblem&apos;s menu).</source>
        <translation>Nichts wurde gepackt; als Linux-Archiv geht es (Target=Linux in den Einstellungen, „--target linux“ oder „Windows-Archive“ im Menü des Emblems abwählen).</translation>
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
</context>
<context>
    <name>NameTaken</name>
    <message>
        <source>The archive was not delivered (&quot;%1&quot; already exists and is not replaced).</source>
        <translation>Das Archiv wurde nicht abgeliefert („%1“ gibt es schon; es wird nicht ersetzt).</translation>
    </message>
</context>
<context>
    <name>OutputFolder</name>
    <message>
        <source>The output folder &quot;%1&quot; is not a full path: type one that starts with &quot;/&quot; (or &quot;~/&quot; for your home folder).</source>
        <translation>Der Ausgabeordner „%1“ ist kein vollständiger Pfad: geben Sie einen ein, der mit „/“ beginnt (oder mit „~/“ für Ihren persönlichen Ordner).</translation>
    </message>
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
</context>
<context>
    <name>PackMap</name>
    <message>
        <source>The folder &quot;%1&quot; cannot be made: %2</source>
        <translation>Der Ordner „%1“ kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>The date of &quot;%1&quot; cannot be kept on its copy: %2</source>
        <translation>Das Datum von „%1“ kann auf der Kopie nicht erhalten werden: %2</translation>
    </message>
    <message>
        <source>The map &quot;%1&quot; has no name before its first &quot;.&quot; to name its archive.</source>
        <translation>Die Karte „%1“ hat vor ihrem ersten „.“ keinen Namen, nach dem ihr Archiv heißen könnte.</translation>
    </message>
    <message>
        <source>The map &quot;%1&quot; is not there.</source>
        <translation>Die Karte „%1“ ist nicht da.</translation>
    </message>
    <message>
        <source>writing &quot;%1&quot; and moving the map into it</source>
        <translation>„%1“ zu schreiben und die Karte hineinzuverschieben</translation>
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
    <name>TBrowseDirectoryDlg</name>
    <message>
        <source>Browse for Folder</source>
        <translation>Ordner suchen</translation>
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
</TS>
