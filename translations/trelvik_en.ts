<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Conversion</name>
    <message numerus="yes">
        <source>%n item(s) was/were not packed. It/They stay(s) in the selected list.</source>
        <translation>
            <numerusform>%n item was not packed. It stays in the selected list.</numerusform>
            <numerusform>%n items were not packed. They stay in the selected list.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FoundItems</name>
    <message numerus="yes">
        <source>%n folder(s) could not be read; what it/they hold(s) is not listed.</source>
        <translation>
            <numerusform>%n folder could not be read; what it holds is not listed.</numerusform>
            <numerusform>%n folders could not be read; what they hold is not listed.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MapContents</name>
    <message numerus="yes">
        <source>%n named file(s) is/are not loose: taken to be in the game&apos;s .pak files</source>
        <translation>
            <numerusform>%n named file is not loose: taken to be in the game&apos;s .pak files</numerusform>
            <numerusform>%n named files are not loose: taken to be in the game&apos;s .pak files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n named file(s) is/are not looked for: the map lies in no &quot;maps&quot; folder of a game</source>
        <translation>
            <numerusform>%n named file is not looked for: the map lies in no &quot;maps&quot; folder of a game</numerusform>
            <numerusform>%n named files are not looked for: the map lies in no &quot;maps&quot; folder of a game</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MapToolTip</name>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>unpacks as %1 with %n file(s): %2</source>
        <translation>
            <numerusform>unpacks as %1 with %n file: %2</numerusform>
            <numerusform>unpacks as %1 with %n files: %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PackCommand</name>
    <message numerus="yes">
        <source>Dry run: %n archive(s) would be written, %1 would fail.
</source>
        <translation>
            <numerusform>Dry run: %n archive would be written, %1 would fail.
</numerusform>
            <numerusform>Dry run: %n archives would be written, %1 would fail.
</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ProgressReport</name>
    <message numerus="yes">
        <source>%n archive(s) written, %1 failed.</source>
        <translation>
            <numerusform>%n archive written, %1 failed.</numerusform>
            <numerusform>%n archives written, %1 failed.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message numerus="yes">
        <source>%n folder(s) could not be read. What it/they hold(s) is not in the found list.</source>
        <translation>
            <numerusform>%n folder could not be read. What it holds is not in the found list.</numerusform>
            <numerusform>%n folders could not be read. What they hold is not in the found list.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>(and %n more)</source>
        <translation>
            <numerusform>(and %n more)</numerusform>
            <numerusform>(and %n more)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n map(s) found</source>
        <translation>
            <numerusform>%n map found</numerusform>
            <numerusform>%n maps found</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n MOD(s) found</source>
        <translation>
            <numerusform>%n MOD found</numerusform>
            <numerusform>%n MODs found</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n archive(s) packed into %1.</source>
        <translation>
            <numerusform>%n archive packed into %1.</numerusform>
            <numerusform>%n archives packed into %1.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message numerus="yes">
        <source>Searching: %Ln folder(s), %1 found</source>
        <translation>
            <numerusform>Searching: %Ln folder, %1 found</numerusform>
            <numerusform>Searching: %Ln folders, %1 found</numerusform>
        </translation>
    </message>
</context>
</TS>
