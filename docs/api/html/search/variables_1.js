var searchData=
[
  ['column1_0',['column1',['../structOrvane_1_1Motion_1_1ProfileData.html#a9097766dcdddb5e6a0b84fe5b2bcb47a',1,'Orvane::Motion::ProfileData']]]
];
