<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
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
